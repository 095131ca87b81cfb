// DoorInit: the command line, the door configuration, the drop file or the
// local defaults, the status line and the port; DetectAnsi.
#include "door/door_init.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/error_reporter.h"
#include "display/status_line.h"
#include "door/call_end.h"
#include "door/command_line.h"
#include "door/drop_file_choice.h"
#include "door/drop_file_path.h"
#include "door/monitor_link.h"
#include "dropfiles/caller_record.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vistrels {
namespace {

std::string TwoDigits(int value) {
  std::string text = std::to_string(value % 100);
  return text.size() < 2 ? "0" + text : text;
}

void ReadCommandTail(Door& door) {
  std::string tail = door.environment.CommandTail();
  tail = UpperCase(TrimLeading(tail));
  DoorConfig& config = door.config;
  config.command_tail = tail;
  if (Contains(tail, "/") || Contains(tail, "*")) {
    if (Contains(tail, "%IRQ%")) {
      config.irq = TextToInt16(door.environment.GetOr("IRQ"));
    } else {
      size_t slash = tail.find('/');
      size_t from = slash == std::string::npos ? 0 : slash + 1;
      config.irq = TextToInt16(from < tail.size() ? tail.substr(from, 2) : "");
    }
  }
  if (Contains(tail, "/FD")) config.fossil = true;
  size_t blank = tail.find(' ');
  config.config_path = blank == std::string::npos ? tail : tail.substr(0, blank + 1);
}

void FillLocalCallDefaults(Door& door) {
  CallerRecord& caller = door.caller;
  LocalTime now = door.clock().Now();
  caller.user_name = caller.first_name = "SysOp";
  caller.time_allowed = 999;
  caller.times_on = 1;
  door.config.bbs_program_name = "Local";
  caller.com_port = 1;
  caller.local_flag = true;
  caller.node_number = 1;
  caller.display_flag = true;
  caller.logon_time = TimeText(now).substr(0, 5);
  caller.logon_minute = MinuteOfDay(now);
  caller.last_call_date = TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year);
  caller.baud_rate = caller.carried.port_rate = "LOCAL";
  caller.ansi_flag = caller.colour_flag = true;
}

CallEnd NoConfigurationFile(Door& door) {
  ShowErrorBanner(door.out);
  door.screen().Write("No Configuration file has been specified!");
  door.Delay(3);
  door.Present();
  TellSysop(door.report, "no door configuration file named on the command line (vistrels --help)");
  return {EndReason::kRefused, Failure{ErrorNumber::kBadFileName}};
}

// The configuration path as the command line gave it, letter case kept, to
// name it to the sysop.
std::string GivenConfigurationPath(const Door& door) {
  std::string tail = TrimLeading(door.environment.CommandTail());
  return tail.substr(0, tail.find(' '));
}

// DOS editors end a text file with Ctrl-Z; nothing after it is the file's.
std::string_view BeforeEndOfFileMark(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\x1a'));
}

// Line 1, or the drop-file setting (--drop-file) in its place. A path from
// the setting keeps its letter case; only the choice of reader ignores it.
void TakeDropFilePath(Door& door, const std::string& line_1, const std::string& given) {
  DoorConfig& config = door.config;
  std::string setting = Trim(door.environment.GetOr(kDropFileSetting));
  if (!setting.empty()) {
    door.caller.drop_file_path = setting;
    config.drop_file_origin = "--drop-file (VISTRELS_DROP_FILE)";
    return;
  }
  door.caller.drop_file_path =
      ExpandDropFilePath(UpperCase(Trim(line_1)), door.environment, config.unset_names);
  config.drop_file_origin = given + " line 1";
}

void ReadConfiguration(Door& door) {
  std::string given = GivenConfigurationPath(door);
  door.config.config_name = given;
  std::string path = Trim(door.config.config_path);
  door.report.startup = StartupStage{kExitConfiguration, "door configuration " + FullPath(given)};
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) throw RuntimeError(MissingFileCode(path));
  std::vector<std::string> lines = SplitLines(BeforeEndOfFileMark(*bytes));
  if (lines.size() < 4) {
    door.report.startup->subject = given + " line " + std::to_string(lines.size() + 1);
    throw RuntimeError(ErrorNumber::kInputPastEnd);
  }
  DoorConfig& config = door.config;
  TakeDropFilePath(door, lines[0], given);
  config.bbs_program_name = Trim(lines[1]);
  config.sysop_first_name = Trim(lines[2]);
  config.sysop_last_name = Trim(lines[3]);
  door.caller.sysop_name = config.sysop_first_name + " " + config.sysop_last_name;
  config.remaining_lines = std::vector<std::string>(lines.begin() + 4, lines.end());
}

void DeriveFirstNameAndLocalFlag(CallerRecord& caller) {
  size_t blank = caller.user_name.find(' ');
  if (caller.first_name.empty() && blank != std::string::npos)
    caller.first_name = caller.user_name.substr(0, blank);
  caller.local_flag = caller.baud_rate == "LOCAL";
}

void StartDoor(Door& door) {
  door.report.startup = StartupStage{kExitConfiguration, ""};
  LocalTime now = door.clock().Now();
  door.caller.time_adjustment = 0;
  door.out.display = DisplayState{};
  door.caller.door_start_minute = MinuteOfDay(now);
  door.out.note.last_key_time = SecondsSinceMidnight(door.clock());
  door.config.line = ReadLineOptions(door.environment);
  ReadCommandTail(door);
  door.config.trust_graphics = SettingSaysYes(door.environment.GetOr(kTrustGraphicsSetting));
  if (Contains(door.config.command_tail, "LOCAL")) {
    FillLocalCallDefaults(door);
  } else {
    if (Trim(door.config.config_path).empty()) throw ProgramEnd{NoConfigurationFile(door)};
    ReadConfiguration(door);
    ReadChosenDropFile(door);
  }
  DeriveFirstNameAndLocalFlag(door.caller);
  DrawStatusLine(door.out);
  door.out.display.row = static_cast<int16_t>(door.screen().CursorRow());
  door.out.display.column = static_cast<int16_t>(door.screen().CursorColumn());
}

// A BBS that knows its caller's terminal says so in the drop file's graphics
// flag (the colour flag the readers fill; a few formats give ANSI itself).
void TakeDropFileGraphicsFlag(CallerRecord& caller) {
  caller.ansi_flag = caller.ansi_flag || caller.colour_flag;
}

// Reads the rest of the terminal's cursor report after its "[", so that
// none of it arrives later as the caller's typing; returns it without the
// final "R" ("row;column").
std::string ReadReplyRest(Door& door, double deadline) {
  Line& line = door.line();
  std::string rest;
  while (TimeOfDay(door.clock()) < deadline) {
    while (line.CharWaiting()) {
      int byte = line.ReadChar();
      if (byte == 'R') return rest;
      rest += static_cast<char>(byte);
    }
    door.wait.WaitForInput(0.05);
  }
  return rest;
}

// The probe for the automatic character set: one character two bytes long
// in UTF-8 from the line's start, so the cursor lands in column 2 on a
// UTF-8 terminal and in column 3 on a CP437 one (both bytes lie above the
// C1 controls, so an 8-bit terminal shows them too).
constexpr std::string_view kCharsetProbe = "\r\xc3\xa9";

CallerCharset CharsetFromReport(const std::string& row_and_column) {
  size_t semicolon = row_and_column.find(';');
  if (semicolon == std::string::npos) return CallerCharset::kCp437;
  bool column_two = LeadingNumber(row_and_column.substr(semicolon + 1)) == 2;
  return column_two ? CallerCharset::kUtf8 : CallerCharset::kCp437;
}

void SettleCharset(Door& door, CallerCharset charset) {
  door.config.line.charset =
      charset == CallerCharset::kUtf8 ? CharsetChoice::kUtf8 : CharsetChoice::kCp437;
  door.line().SetCharset(charset);
}

}  // namespace

void DoorInit(Door& door) {
  StartDoor(door);
  if (door.caller.local_flag) {
    if (!door.out.terminal && door.call.open_local_terminal)
      door.out.terminal = door.call.open_local_terminal();
    return;
  }
  OpenPort(door);
  OfferToMonitors(door);
}

void DetectAnsi(Door& door) {
  if (door.caller.local_flag) {
    door.caller.ansi_flag = true;
    return;
  }
  bool ask_charset = door.config.line.charset == CharsetChoice::kAuto;
  if (door.config.trust_graphics) {
    TakeDropFileGraphicsFlag(door.caller);
    if (!ask_charset) return;  // an automatic character set still asks the terminal
  }
  Line& line = door.line();
  line.PurgeInput();
  line.Send(ask_charset ? kCharsetProbe : " ");
  line.Send(door.out.display.escape + "[6n");
  line.Flush();
  const double start = TimeOfDay(door.clock());
  const double wait = door.call.ansi_reply_wait;
  for (;;) {
    while (line.CharWaiting()) {
      if (line.ReadChar() != '[') continue;
      door.caller.ansi_flag = true;
      std::string report = ReadReplyRest(door, TimeOfDay(door.clock()) + 0.5);
      line.PurgeInput();
      if (ask_charset) SettleCharset(door, CharsetFromReport(report));
      return;
    }
    double elapsed = SecondsBetween(start, TimeOfDay(door.clock()));
    if (elapsed >= wait) break;
    door.wait.WaitForInput(std::min(wait - elapsed, 0.1));
  }
  if (ask_charset) SettleCharset(door, CallerCharset::kCp437);
}

}  // namespace vistrels
