// The door's command line: "--" options taken out of the arguments, checked
// and turned into the settings they stand for; the rest is the old tail.
#include "door/command_line.h"

#include <algorithm>
#include <optional>

#include "platform/line_options.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// Splits the door's arguments into named settings and an old-style tail, and checks values against
// one table of options. ParseCommandLine walks the arguments and hands those that start with "--"
// to TakeOption, which finds the table row and runs its canonical function. An accepted value is
// stored under the name of the environment variable it stands for; a refused one becomes
// line.fault and ends the parse. CheckEnvironmentSettings puts two of the environment's values
// through the same functions, so both sources obey the same rules.
constexpr int kHighestNode = 32767;

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  // Changes A to Z and no other byte, whatever the locale.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return lower;
}

// Each option's canonical value, or nullopt when the value is not one it takes.
using Canonical = std::optional<std::string> (*)(std::string_view);

std::optional<std::string> AnyPath(std::string_view value) {
  if (value.empty()) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> NodeNumber(std::string_view value) {
  // Five digits are at most 99999, so the conversion below cannot overflow. The digit test keeps
  // out signs and blanks, which stoi would accept.
  if (value.empty() || value.size() > 5) return std::nullopt;
  if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int node = std::stoi(std::string(value));
  if (node < 1 || node > kHighestNode) return std::nullopt;
  // Written back from the number, so "007" is stored as "7".
  return std::to_string(node);
}

std::optional<std::string> CharsetName(std::string_view value) {
  if (!ParseCharsetSetting(value)) return std::nullopt;
  std::string name = LowerCase(value);
  // Both spellings are stored as one, so a reader of the setting meets a single form.
  return name == "utf-8" ? "utf8" : name;
}

std::optional<std::string> OnOrOff(std::string_view value) {
  std::optional<bool> telnet = ParseTelnetSetting(value);
  if (!telnet) return std::nullopt;
  return *telnet ? "on" : "off";
}

std::optional<std::string> YesOrNo(std::string_view value) {
  std::string word = LowerCase(value);
  // The yes words come from SettingSaysYes, so the two agree on them. An unknown word is refused
  // here, not taken as no.
  if (SettingSaysYes(word)) return "yes";
  if (word == "no" || word == "n" || word == "off" || word == "false" || word == "0") return "no";
  return std::nullopt;
}

struct Option {
  std::string_view name;   // "--charset"
  const char* setting;     // the VISTRELS_ variable it stands for
  std::string_view takes;  // for the sysop: what values it takes
  // Checks and normalises in one step; nullopt makes the caller build a message from the takes
  // text.
  Canonical canonical;
  const char* flag_value;  // the value of the bare option, or nullptr: a value is needed
};

// A new option needs a row here and a line in UsageText, which is written by hand and not built
// from this table.
constexpr Option kOptions[] = {
    {"--drop-file", kDropFileSetting, "the drop file's path", AnyPath, nullptr},
    {"--node", kNodeSetting, "a node number from 1 to 32767", NodeNumber, nullptr},
    {"--charset", kCharsetSetting, "cp437, utf8 or auto", CharsetName, nullptr},
    {"--telnet", kTelnetSetting, "on or off", OnOrOff, nullptr},
    {"--trust-graphics", kTrustGraphicsSetting, "yes or no", YesOrNo, "yes"},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

// Reads one "--" argument (and its value argument when it has no "=");
// returns how many arguments it used.
size_t TakeOption(const std::vector<std::string>& arguments, size_t at, CommandLine& line) {
  const std::string& argument = arguments[at];
  size_t equals = argument.find('=');
  // With no "=" the position is npos and the whole argument is the name.
  std::string name = argument.substr(0, equals);
  if (name == "--help" || name == "--version") {
    (name == "--help" ? line.help : line.version) = true;
    return 1;
  }
  const Option* option = FindOption(name);
  if (!option) {
    line.fault = "unknown option " + Quoted(name) + " (vistrels --help lists them)";
    return 1;
  }
  size_t used = 1;
  std::string value;
  // "--node=" gives an empty value and does not go on to the next argument. An option with a flag
  // value does not take the next argument either: in "--trust-graphics no" the "no" goes to the
  // old tail.
  if (equals != std::string::npos) {
    value = argument.substr(equals + 1);
  } else if (option->flag_value) {
    value = option->flag_value;
  } else if (at + 1 < arguments.size()) {
    // The next argument is taken whatever it looks like, so "--node --help" is refused as a bad
    // node number and shows no help. With no argument left the value stays empty.
    value = arguments[at + 1];
    used = 2;
  }
  std::optional<std::string> canonical = option->canonical(value);
  if (!canonical) {
    line.fault = std::string(option->name) + " takes " + std::string(option->takes) + ", not " +
                 Quoted(value);
    return used;
  }
  // An option given twice keeps its last value.
  line.settings[option->setting] = *canonical;
  return used;
}

}  // namespace

bool SettingSaysYes(std::string_view value) {
  // Blanks around the word and its case do not matter. Every other text, the empty one included,
  // counts as not yes, so a misspelling looks the same as a no.
  std::string word = LowerCase(Trim(value));
  return word == "yes" || word == "y" || word == "on" || word == "true" || word == "1";
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> old;
  for (size_t at = 0; at < arguments.size();) {
    const std::string& argument = arguments[at];
    // Tested before the prefix check below, which would match "--" too and report it as an unknown
    // option. Everything after it joins the old tail, even words that start with "--".
    if (argument == "--") {
      old.insert(old.end(), arguments.begin() + static_cast<long>(at) + 1, arguments.end());
      break;
    }
    if (argument == "-h") {
      line.help = true;
      ++at;
    } else if (argument.rfind("--", 0) == 0) {
      at += TakeOption(arguments, at, line);
      // The first fault ends the parse: later arguments stay unread and old_tail stays empty.
      if (!line.fault.empty()) return line;
    } else {
      old.push_back(argument);
      ++at;
    }
  }
  // Words are joined by single spaces, so "CONFIG" and "/FD" become "CONFIG /FD"; an argument with
  // a blank inside can no longer be told from two.
  for (size_t i = 0; i < old.size(); ++i) line.old_tail += (i ? " " : "") + old[i];
  return line;
}

std::string CheckEnvironmentSettings(const Environment& environment) {
  for (const char* name : {kNodeSetting, kTrustGraphicsSetting}) {
    std::optional<std::string> value = environment.Get(name);
    // A variable set to nothing counts as not set.
    if (!value || value->empty()) continue;
    // The result is used without a test for the end, so each name in the list above must have a
    // row in kOptions. The comparison is between pointers, not texts, so the list and the table
    // must use the same constants.
    const Option& option = *std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [&](const Option& o) { return o.setting == name; });
    if (!option.canonical(*value))
      return std::string(name) + " takes " + std::string(option.takes) + ", not " + Quoted(*value);
  }
  // An empty string means no complaint; otherwise the first bad setting is the one reported.
  return "";
}

std::string UsageText() {
  return "Usage: vistrels CONFIG [/FD] [LOCAL] [/n] [* %IRQ%] [OPTION...]\n"
         "A trivia game door: the BBS starts it for one caller with a drop file.\n"
         "\n"
         "  CONFIG              the door configuration file (the first word)\n"
         "  /FD                 the caller is on standard input and output (a pty or a\n"
         "                      socket); without it the door drives the serial port\n"
         "  LOCAL               a local game at the sysop's keyboard; no files are read\n"
         "  /n, * %IRQ%         the serial port's interrupt line (old command lines)\n"
         "  --drop-file=PATH    the drop file to read, in place of configuration line 1\n"
         "  --node=N            this node's number; %NODE% in the drop-file path is N\n"
         "  --charset=cp437|utf8|auto\n"
         "                      the caller's character set (default cp437)\n"
         "  --telnet=on|off     speak telnet when the caller's line is a socket\n"
         "                      (default on; off for a BBS that strips telnet itself)\n"
         "  --trust-graphics    take the drop file's graphics flag instead of asking\n"
         "                      the caller's terminal whether it understands ANSI\n"
         "  -h, --help          show this text and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "Each option stands for a setting that may come from the environment instead\n"
         "(the command line wins): VISTRELS_DROP_FILE, VISTRELS_NODE, VISTRELS_CHARSET,\n"
         "VISTRELS_TELNET, VISTRELS_TRUST_GRAPHICS=yes. Every %NAME% in the drop-file\n"
         "path of the configuration is replaced by the environment variable NAME.\n"
         "\n"
         "Exit status: 0 the call ran (however it ended); 1 the door configuration;\n"
         "2 the command line or a setting; 3 the drop file; 4 the game's files\n"
         "(data.inf, wexlan.usr); 5 the caller's line could not be opened. The\n"
         "reason is written on standard error and in TREVANE.ERR.\n";
}

}  // namespace vistrels
