// The one reader of the door's settings: the command line's options over the
// environment's VISTRELS_ variables, the old tail's words and the door
// configuration file, each value checked in one place.
#include "settings/settings.h"

#include <cerrno>
#include <map>
#include <optional>
#include <string_view>

#include "dropfiles/caller_record.h"
#include "files/files.h"
#include "platform/text.h"
#include "settings/drop_file_path.h"

namespace vistrels {
namespace {

// The words of the old tail, as DOS saw them: the arguments joined, split at
// blanks.
std::vector<std::string> Words(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  for (const std::string& argument : arguments) {
    for (size_t at = 0; at < argument.size();) {
      size_t blank = argument.find(' ', at);
      if (blank == std::string::npos) blank = argument.size();
      if (blank > at) words.push_back(argument.substr(at, blank - at));
      at = blank + 1;
    }
  }
  return words;
}

bool HasWord(const std::vector<std::string>& words, size_t from, std::string_view word) {
  for (size_t i = from; i < words.size(); ++i)
    if (UpperCase(words[i]) == word) return true;
  return false;
}

// The interrupt line of the words after the configuration's: set by a word
// that begins with "/" or "*"; from the IRQ variable when a word is
// "%IRQ%", else from the two characters after the first such "/".
int16_t IrqOf(const std::vector<std::string>& words, const std::string& irq_variable) {
  const std::string* slash = nullptr;
  bool set = false;
  for (size_t i = 1; i < words.size(); ++i) {
    set |= words[i][0] == '/' || words[i][0] == '*';
    if (!slash && words[i][0] == '/') slash = &words[i];
  }
  if (!set) return 0;
  if (HasWord(words, 1, "%IRQ%")) return TextToInt16(irq_variable);
  return slash ? TextToInt16(slash->substr(1, 2)) : 0;
}

// Each setting's value: the command line's, else the environment's when not
// empty; absent when neither gives one.
using SettingValues = std::map<std::string, std::string>;

std::string CheckSettings(const CommandLine& command_line, const Environment& environment,
                          SettingValues& values) {
  for (const std::string& name : SettingNames()) {
    auto given = command_line.settings.find(name);
    if (given != command_line.settings.end()) {
      values[name] = given->second;
      continue;
    }
    std::string value = environment.GetOr(name);
    if (value.empty()) continue;
    if (!CanonicalSetting(name, value)) return RefusedSetting(name, name, value);
    values[name] = value;
  }
  return "";
}

// The N of a VISTRELS_COM<N> name, written as the door writes numbers (no
// leading zero); nullopt for any other name.
std::optional<int> ComPortOf(const std::string& name) {
  if (name.rfind(kComDevicePrefix, 0) != 0) return std::nullopt;
  std::string number = name.substr(kComDevicePrefix.size());
  if (number.empty() || number.size() > 5 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  int port = std::stoi(number);
  if (std::to_string(port) != number) return std::nullopt;
  return port;
}

// The device of every COM port the environment names one for.
ComDevices ReadComDevices(const Environment& environment) {
  ComDevices devices;
  for (const std::string& name : environment.Names()) {
    std::optional<int> port = ComPortOf(name);
    std::string device = port ? environment.GetOr(name) : "";
    if (!device.empty()) devices[*port] = device;
  }
  return devices;
}

std::string ValueOr(const SettingValues& values, const char* name, const std::string& otherwise) {
  auto value = values.find(name);
  return value == values.end() ? otherwise : value->second;
}

// A value checked already, in its canonical form (the environment's are
// kept as given).
std::string CanonicalOr(const SettingValues& values, const char* name,
                        const std::string& otherwise) {
  auto value = values.find(name);
  return value == values.end() ? otherwise : *CanonicalSetting(name, value->second);
}

bool AllocatesNode(const SettingValues& values) {
  return CanonicalOr(values, kNodeSetting, "") == kAutomaticNode;
}

// A door server's call takes its caller from the login: it needs a line
// that carries one, and names no drop file.
std::string DoorServerFault(const SettingValues& values) {
  LineProtocol line = *ParseLineSetting(ValueOr(values, kLineSetting, "auto"));
  if (!values.count(kLoginSetting) && line != LineProtocol::kRlogin) return "";
  if (line == LineProtocol::kAuto)
    return "--login (VISTRELS_LOGIN) needs --line=telnet or --line=rlogin";
  if (line == LineProtocol::kTelnet && values.at(kLoginSetting) == "client-tag")
    return "--login=client-tag needs --line=rlogin: a telnet client sends one user";
  if (values.count(kDropFileSetting))
    return "--drop-file (VISTRELS_DROP_FILE) and --login do not go together: a door server's"
           " call has no drop file";
  return "";
}

void TakeSettings(const SettingValues& values, Settings& settings) {
  settings.allocate_node = AllocatesNode(values);
  if (values.count(kNodeSetting) && !settings.allocate_node)
    settings.node = TextToInt16(values.at(kNodeSetting));
  settings.max_nodes =
      std::stoi(CanonicalOr(values, kMaxNodesSetting, std::to_string(kDefaultMaxNodes)));
  settings.board_tag = CanonicalOr(values, kBoardSetting, "");
  bool all_boards = CanonicalOr(values, kTopTenSetting, "board") == "all";
  settings.top_ten = all_boards ? TopTenScope::kAllBoards : TopTenScope::kBoard;
  settings.line.telnet = *ParseYesNo(ValueOr(values, kTelnetSetting, "on"));
  settings.line.charset = *ParseCharsetSetting(ValueOr(values, kCharsetSetting, "cp437"));
  settings.trust_graphics = *ParseYesNo(ValueOr(values, kTrustGraphicsSetting, "no"));
  settings.system_log = *ParseYesNo(ValueOr(values, kSystemLogSetting, "on"));
  settings.line.protocol = *ParseLineSetting(ValueOr(values, kLineSetting, "auto"));
  if (values.count(kLoginSetting)) {
    settings.login = ParseLoginSetting(values.at(kLoginSetting));
  } else if (settings.line.protocol == LineProtocol::kRlogin) {
    settings.login = LoginRule::kServerTag;
  }
  settings.time_limit = TextToInt16(ValueOr(values, kTimeLimitSetting, "60"));
  settings.port.lean_output = *ParseYesNo(ValueOr(values, kLeanOutputSetting, "on"));
  if (values.count(kAnsiWaitSetting))
    settings.ansi_reply_wait = std::stod(values.at(kAnsiWaitSetting));
  settings.sysop_tty = ValueOr(values, kSysopTtySetting, "");
  settings.run_directory = ValueOr(values, kRunDirSetting, "");
  settings.export_after_quit = ValueOr(values, kExportSetting, "");
}

// DOS editors end a text file with Ctrl-Z; nothing after it is the file's.
std::string_view BeforeEndOfFileMark(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\x1a'));
}

// Line 1, or the drop-file setting (--drop-file) in its place. A path from
// the setting keeps its letter case; only the choice of reader ignores it.
void TakeDropFilePath(DoorConfigurationFile& file, const std::string& line_1,
                      const SettingValues& values, const Environment& environment,
                      const std::string& given) {
  std::string setting = Trim(ValueOr(values, kDropFileSetting, ""));
  if (!setting.empty()) {
    file.drop_file_path = file.drop_file_as_written = setting;
    file.drop_file_origin = "--drop-file (VISTRELS_DROP_FILE)";
    return;
  }
  file.drop_file_line = Trim(line_1);
  auto remembered = [&](const std::string& name) {
    return file.path_variables[name] = environment.Get(name);
  };
  std::vector<std::string> unset;
  ExpandDropFilePath(UpperCase(file.drop_file_line), remembered, unset);
  ExpandDropFilePath(file.drop_file_line, remembered, unset);
  // %NODE% is the node setting when there is one; a node the door takes is
  // put in once it has it.
  ExpandDropFileLine(file, AllocatesNode(values) ? "" : ValueOr(values, kNodeSetting, ""));
  file.drop_file_origin = given + " line 1";
}

DoorConfigurationFile ReadConfigurationFile(const std::string& given, const SettingValues& values,
                                            const Environment& environment) {
  DoorConfigurationFile file;
  // The name as DOS would have opened it: upper case, found in any case.
  std::string path = UpperCase(given);
  try {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) throw MissingFileError(path);
    std::vector<std::string> lines = SplitLines(BeforeEndOfFileMark(*bytes));
    if (lines.size() < 4) {
      file.failed_at = given + " line " + std::to_string(lines.size() + 1);
      throw RuntimeError(ErrorNumber::kInputPastEnd);
    }
    TakeDropFilePath(file, lines[0], values, environment, given);
    file.bbs_program_name = Trim(lines[1]);
    file.sysop_first_name = Trim(lines[2]);
    file.sysop_last_name = Trim(lines[3]);
    file.remaining_lines.assign(lines.begin() + 4, lines.end());
  } catch (RuntimeError& failure) {
    failure.failure.file = given;  // as the sysop wrote it
    failure.failure.action = FileAction::kRead;
    file.failure = failure;
  }
  return file;
}

// A door server names the boards it serves, and where each calls from: a
// login's tag is the caller's word alone, so it is taken only from there.
std::string ReadMemberBoards(const SettingValues& values, Settings& settings) {
  if (!settings.login) return "";
  std::string path = Trim(ValueOr(values, kMemberBoardsSetting, ""));
  if (path.empty())
    return "a door server's call needs --member-boards=FILE (VISTRELS_MEMBER_BOARDS): the "
           "member boards it serves and the addresses their callers come from";
  std::optional<std::string> bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const RuntimeError& failure) {
    return "--member-boards: " + path + ": " + SystemReason(failure.failure.system_error);
  }
  if (!bytes) return "--member-boards: " + path + ": " + SystemReason(ENOENT);
  MemberBoardsRead read = ParseMemberBoards(BeforeEndOfFileMark(*bytes), path);
  settings.member_boards = std::move(read.boards);
  return read.fault;
}

}  // namespace

void ExpandDropFileLine(DoorConfigurationFile& file, const std::string& node) {
  if (file.drop_file_line.empty()) return;
  auto variable = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "NODE" && !node.empty()) return node;
    auto value = file.path_variables.find(name);
    return value == file.path_variables.end() ? std::nullopt : value->second;
  };
  file.unset_names.clear();
  file.drop_file_path =
      ExpandDropFilePath(UpperCase(file.drop_file_line), variable, file.unset_names);
  std::vector<std::string> unset_as_written;
  file.drop_file_as_written = ExpandDropFilePath(file.drop_file_line, variable, unset_as_written);
}

OldTail ReadOldTail(const std::vector<std::string>& arguments, const std::string& irq_variable) {
  std::vector<std::string> words = Words(arguments);
  OldTail tail;
  if (!words.empty()) tail.config_path = words[0];
  tail.local_game = HasWord(words, 0, "LOCAL");
  tail.fossil = HasWord(words, 0, "/FD");
  tail.irq = IrqOf(words, irq_variable);
  return tail;
}

SettingsRead ReadSettings(const CommandLine& command_line, const Environment& environment) {
  SettingsRead read;
  SettingValues values;
  read.fault = CheckSettings(command_line, environment, values);
  if (read.fault.empty()) read.fault = DoorServerFault(values);
  if (!read.fault.empty()) return read;
  Settings& settings = read.settings;
  TakeSettings(values, settings);
  read.fault = ReadMemberBoards(values, settings);
  if (!read.fault.empty()) return read;
  settings.port.com_devices = ReadComDevices(environment);
  settings.pcboard_dat = environment.GetOr("PCBDAT");
  settings.shell = environment.GetOr("SHELL");
  settings.tail = ReadOldTail(command_line.old_tail, environment.GetOr("IRQ"));
  if (!settings.tail.local_game && !settings.tail.config_path.empty())
    settings.configuration = ReadConfigurationFile(settings.tail.config_path, values, environment);
  return read;
}

}  // namespace vistrels
