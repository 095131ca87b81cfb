// The door's command line: "--" options taken out of the arguments, checked
// and turned into the settings they stand for; the rest is the old tail.
// The values every VISTRELS_ setting takes, whoever gives it.
#include "settings/command_line.h"

#include <algorithm>
#include <utility>

#include "files/board_space.h"
#include "platform/text.h"

namespace vistrels {
namespace {

constexpr int kHighestNode = 32767;

// Changes A-Z alone, whatever the locale, by adding the 32 that separates the two cases in ASCII.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return lower;
}

// Each setting's canonical value, or nullopt when the value is not one it takes.
using Canonical = std::optional<std::string> (*)(std::string_view);

// Only an empty path is refused, as from "--drop-file="; whether the file exists is not looked at
// here.
std::optional<std::string> AnyPath(std::string_view value) {
  if (value.empty()) return std::nullopt;
  return std::string(value);
}

// A page for the web site: an HTML or a JSON file, by its name.
std::optional<std::string> ExportPath(std::string_view value) {
  // The lower-case copy serves the comparison alone. The path is returned as typed, because file
  // names can differ by case.
  std::string lower = LowerCase(value);
  // The name must be longer than its ending, so ".html" by itself is refused.
  for (std::string_view end : {".html", ".htm", ".json"})
    if (lower.size() > end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0)
      return std::string(value);
  return std::nullopt;
}

// Guards the number conversions below: std::stoi would accept "12x" as 12 and throw on text with
// no digits. Signs, blanks and the empty text fail here.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> NodeNumber(std::string_view value) {
  // Five digits at most keep std::stoi inside the range of int, so it cannot throw. The limit
  // counts leading zeros: "00007" passes, "000007" does not.
  if (value.size() > 5 || !AllDigits(value)) return std::nullopt;
  int node = std::stoi(std::string(value));
  if (node < 1 || node > kHighestNode) return std::nullopt;
  // Written anew from the number, so "007" is stored as "7".
  return std::to_string(node);
}

// The word is accepted in any case but stored as kAutomaticNode spells it, so later code can
// compare it exactly.
std::optional<std::string> NodeNumberOrAuto(std::string_view value) {
  if (LowerCase(value) == kAutomaticNode) return std::string(kAutomaticNode);
  return NodeNumber(value);
}

// Returns the lower-case form, so "ALL" is stored as "all".
std::optional<std::string> TopTenScopeName(std::string_view value) {
  std::string name = LowerCase(value);
  if (name == "board" || name == "all") return name;
  return std::nullopt;
}

// ParseCharsetSetting decides what is accepted; this adds only the stored spelling. "UTF-8" and
// "utf8" both end up as "utf8".
std::optional<std::string> CharsetName(std::string_view value) {
  if (!ParseCharsetSetting(value)) return std::nullopt;
  std::string name = LowerCase(value);
  return name == "utf-8" ? "utf8" : name;
}

// Takes every word ParseYesNo knows, so "--telnet=no" is stored as "off" and "--telnet=1" as "on".
std::optional<std::string> OnOrOff(std::string_view value) {
  std::optional<bool> on = ParseYesNo(value);
  if (!on) return std::nullopt;
  return *on ? "on" : "off";
}

// Accepts the same words as OnOrOff and differs only in the stored spelling.
std::optional<std::string> YesOrNo(std::string_view value) {
  std::optional<bool> yes = ParseYesNo(value);
  if (!yes) return std::nullopt;
  return *yes ? "yes" : "no";
}

// Whole or decimal seconds above 0 ("2", "0.5").
std::optional<std::string> Seconds(std::string_view value) {
  // Without a point this is npos, and substr(0, npos) is the whole value: "2" is read as whole "2"
  // and fraction "0".
  size_t point = value.find('.');
  std::string_view whole = value.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? "0" : value.substr(point + 1);
  // Lets ".5" through as 0.5. An empty fraction is not filled in, so "2." fails the digit check
  // below.
  if (whole.empty()) whole = "0";
  if (value.size() > 12 || !AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
  // Digits alone can still add up to nothing: "0" and "0.00" are refused here. The digit check
  // above has already ruled out signs and exponents.
  if (std::stod(std::string(whole) + "." + std::string(fraction)) <= 0) return std::nullopt;
  // Returned as typed, unlike the whole numbers: ".5" stays ".5".
  return std::string(value);
}

// The parser's result is used only as a yes or no; the setting is kept as text in lower case, so
// "RLogin" becomes "rlogin".
std::optional<std::string> LineName(std::string_view value) {
  if (!ParseLineSetting(value)) return std::nullopt;
  return LowerCase(value);
}

std::optional<std::string> LoginRuleName(std::string_view value) {
  if (!ParseLoginSetting(value)) return std::nullopt;
  return LowerCase(value);
}

// A call's minutes, as a drop file's time allowed holds them.
std::optional<std::string> Minutes(std::string_view value) {
  constexpr int kMostMinutes = 999;
  // Checked before converting, so std::stoi sees one to three digits. "0" passes this line and is
  // refused by the range below; "060" comes out as "60".
  if (value.size() > 3 || !AllDigits(value)) return std::nullopt;
  int minutes = std::stoi(std::string(value));
  if (minutes < 1 || minutes > kMostMinutes) return std::nullopt;
  return std::to_string(minutes);
}

// One row ties a setting to its option, its wording for the sysop and its check, so a value is
// judged alike whichever way it was given.
struct Option {
  const char* setting;     // the VISTRELS_ variable
  std::string_view name;   // the option that stands for it ("--charset"), or ""
  std::string_view takes;  // for the sysop: what values it takes
  Canonical canonical;
  const char* flag_value;  // the value of the bare option, or nullptr: a value is needed
};

// The one table behind option parsing, CanonicalSetting, RefusedSetting and SettingNames, whose
// order is the order of these rows. A new setting needs a row here, and its text in UsageText by
// hand. Rows with an empty option name can be set only by their variable, and only
// --trust-graphics may stand without a value.
constexpr Option kOptions[] = {
    {kDropFileSetting, "--drop-file", "the drop file's path", AnyPath, nullptr},
    {kNodeSetting, "--node", "a node number from 1 to 32767 or auto", NodeNumberOrAuto, nullptr},
    {kMaxNodesSetting, "--max-nodes", "a number of nodes from 1 to 32767", NodeNumber, nullptr},
    {kBoardSetting, "--board", "a board's tag of 1 to 8 letters or digits", BoardTag, nullptr},
    {kTopTenSetting, "--top-ten", "board or all", TopTenScopeName, nullptr},
    {kCharsetSetting, "--charset", "cp437, utf8 or auto", CharsetName, nullptr},
    {kTelnetSetting, "--telnet", "on or off", OnOrOff, nullptr},
    {kTrustGraphicsSetting, "--trust-graphics", "yes or no", YesOrNo, "yes"},
    {kSystemLogSetting, "--system-log", "on or off", OnOrOff, nullptr},
    {kExportSetting, "--export-after-quit", "a file ending .html or .json", ExportPath, nullptr},
    {kLineSetting, "--line", "auto, telnet or rlogin", LineName, nullptr},
    {kLoginSetting, "--login", "server-tag or client-tag", LoginRuleName, nullptr},
    {kTimeLimitSetting, "--time-limit", "a number of minutes from 1 to 999", Minutes, nullptr},
    {kMemberBoardsSetting, "--member-boards", "a file's path", AnyPath, nullptr},
    {kLeanOutputSetting, "", "on or off", OnOrOff, nullptr},
    {kAnsiWaitSetting, "", "a number of seconds above 0", Seconds, nullptr},
    {kSysopTtySetting, "", "a terminal device's path", AnyPath, nullptr},
    {kRunDirSetting, "", "a directory's path", AnyPath, nullptr},
};

// The comparison goes through string_view, so it compares the characters of the names, not their
// addresses.
const Option* FindSetting(std::string_view setting) {
  for (const Option& option : kOptions)
    if (option.setting == setting) return &option;
  return nullptr;
}

// Rows without an option name are passed over, so their settings cannot be reached from the
// command line. Names must match whole and in the same case: no abbreviations.
const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (!option.name.empty() && option.name == name) return &option;
  return nullptr;
}

std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

// Reads one "--" argument (and its value argument when it has no "=");
// returns how many arguments it used.
size_t TakeOption(const std::vector<std::string>& arguments, size_t at, CommandLine& line) {
  const std::string& argument = arguments[at];
  // Only the first "=" divides name from value, so "--drop-file=a=b" has the value "a=b".
  size_t equals = argument.find('=');
  std::string name = argument.substr(0, equals);
  // These two have no row in the table and store no setting. Anything after an "=" is ignored, so
  // "--help=x" is plain help.
  if (name == "--help" || name == "--version") {
    (name == "--help" ? line.help : line.version) = true;
    return 1;
  }
  const Option* option = FindOption(name);
  if (!option) {
    // A fault makes ParseCommandLine return at once, so the count returned with it no longer moves
    // anything.
    line.fault = "unknown option " + Quoted(name) + " (vistrels --help lists them)";
    return 1;
  }
  size_t used = 1;
  std::string value;
  if (equals != std::string::npos) {
    value = argument.substr(equals + 1);
  } else if (option->flag_value) {
    // A bare flag leaves the next argument alone: in "--trust-graphics no" the value is "yes" and
    // "no" goes to the old tail. "--trust-graphics=no" is the way to say no.
    value = option->flag_value;
  } else if (at + 1 < arguments.size()) {
    // The next argument is the value whatever it looks like, so "--node --help" tries "--help" as
    // a node and is refused.
    value = arguments[at + 1];
    used = 2;
  }
  // When a needed value is absent because the option came last, value is still empty here and the
  // row's own check judges it.
  std::optional<std::string> canonical = option->canonical(value);
  if (!canonical) {
    line.fault = RefusedSetting(option->name, option->setting, value);
    return used;
  }
  // Stored under the variable's name, not the option's. A repeated option replaces the earlier
  // value, so the last one counts.
  line.settings[option->setting] = *canonical;
  return used;
}

}  // namespace

// Nullopt means the word is not known, which differs from a known "no"; callers must test for a
// value before reading it. Blanks around the word are forgiven here, unlike in the parsers below.
std::optional<bool> ParseYesNo(std::string_view value) {
  std::string word = LowerCase(Trim(value));
  if (word == "yes" || word == "y" || word == "on" || word == "true" || word == "1") return true;
  if (word == "no" || word == "n" || word == "off" || word == "false" || word == "0") return false;
  return std::nullopt;
}

// Also the acceptance test for CharsetName, so a word added here is accepted there too, and a
// second spelling needs folding there as "utf-8" is.
std::optional<CharsetChoice> ParseCharsetSetting(std::string_view value) {
  std::string word = LowerCase(value);
  if (word == "cp437") return CharsetChoice::kCp437;
  if (word == "utf8" || word == "utf-8") return CharsetChoice::kUtf8;
  if (word == "auto") return CharsetChoice::kAuto;
  return std::nullopt;
}

// LineName accepts exactly the words listed here; the wording in kOptions and UsageText has to be
// kept in step by hand.
std::optional<LineProtocol> ParseLineSetting(std::string_view value) {
  std::string word = LowerCase(value);
  if (word == "auto") return LineProtocol::kAuto;
  if (word == "telnet") return LineProtocol::kTelnet;
  if (word == "rlogin") return LineProtocol::kRlogin;
  return std::nullopt;
}

std::optional<LoginRule> ParseLoginSetting(std::string_view value) {
  std::string word = LowerCase(value);
  if (word == "server-tag") return LoginRule::kServerTag;
  if (word == "client-tag") return LoginRule::kClientTag;
  return std::nullopt;
}

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& SettingNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Option& option : kOptions) all.emplace_back(option.setting);
    return all;
  }();
  return names;
}

// An unknown setting and a refused value both give nullopt; the result does not tell them apart.
std::optional<std::string> CanonicalSetting(std::string_view setting, std::string_view value) {
  const Option* option = FindSetting(setting);
  return option ? option->canonical(value) : std::nullopt;
}

// given_as is the name shown to the sysop, while setting finds the row. "--node" with "0" reads:
// --node takes a node number from 1 to 32767 or auto, not "0".
std::string RefusedSetting(std::string_view given_as, std::string_view setting,
                           std::string_view value) {
  const Option* option = FindSetting(setting);
  std::string takes = option ? std::string(option->takes) : "another value";
  return std::string(given_as) + " takes " + takes + ", not " + Quoted(value);
}

// Splits the arguments in one pass: options go to line.settings, the rest to the old tail in their
// original order, so options may stand anywhere among the old words. A request for help does not
// stop the pass, so a later bad option still sets fault beside help.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> old;
  // The header has no step because an option may use one argument or two; each branch moves at
  // itself.
  for (size_t at = 0; at < arguments.size();) {
    const std::string& argument = arguments[at];
    // A bare "--" ends the options. It is dropped, and everything after it joins the old tail,
    // even words that begin with "--". This test must come before the prefix test below, which
    // would report it as an unknown option.
    if (argument == "--") {
      old.insert(old.end(), arguments.begin() + static_cast<long>(at) + 1, arguments.end());
      break;
    }
    if (argument == "-h") {
      line.help = true;
      ++at;
    } else if (argument.rfind("--", 0) == 0) {
      at += TakeOption(arguments, at, line);
      // Returns before old_tail is filled, so a caller must look at fault before using the tail.
      if (!line.fault.empty()) return line;
    } else {
      old.push_back(argument);
      ++at;
    }
  }
  line.old_tail = std::move(old);
  return line;
}

// Returned as plain text and not used as a format, so %IRQ% and %NODE% need no doubled percent
// signs. The defaults, limits and exit statuses are written out here and not taken from the code,
// so a change to any of them must be repeated in this text.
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
         "  --node=auto         take the lowest node from 1 to --max-nodes that no call\n"
         "                      holds (all busy: the caller is told, exit status 7)\n"
         "  --max-nodes=N       the highest node --node=auto takes (default 32)\n"
         "  --board=TAG         the member board (1 to 8 letters or digits) the caller\n"
         "                      comes from: scores, top ten and bulletins in boards/TAG/\n"
         "  --top-ten=board|all the top ten shown: the caller's board's (default) or\n"
         "                      all boards' together, each caller with the board's tag\n"
         "  --charset=cp437|utf8|auto\n"
         "                      the caller's character set (default cp437)\n"
         "  --telnet=on|off     speak telnet when the caller's line is a socket\n"
         "                      (default on; off for a BBS that strips telnet itself)\n"
         "  --trust-graphics    take the drop file's graphics flag instead of asking\n"
         "                      the caller's terminal whether it understands ANSI\n"
         "  --system-log=on|off a failure's words to the system log as well\n"
         "                      (default on)\n"
         "  --export-after-quit=FILE.html|FILE.json\n"
         "                      after each quit, the top ten written to FILE as a web\n"
         "                      page or JSON (as vistrels-scores export makes it)\n"
         "  --line=auto|telnet|rlogin\n"
         "                      the protocol on the caller's line: auto (the default)\n"
         "                      speaks telnet on a socket as --telnet says; telnet or\n"
         "                      rlogin speak theirs on any line (a door server)\n"
         "  --login=server-tag|client-tag\n"
         "                      a door server's call, with no drop file: the caller's\n"
         "                      name and board tag from the login, \"[TAG]name\" as the\n"
         "                      server user, or the tag as the client user and the\n"
         "                      name as the server user (RLogin only); --line=rlogin\n"
         "                      alone means server-tag\n"
         "  --time-limit=MINUTES\n"
         "                      a door server's call's time limit (default 60)\n"
         "  --member-boards=FILE\n"
         "                      a door server's member boards, a line each: the tag\n"
         "                      and the addresses its callers come from (or any)\n"
         "  -h, --help          show this text and exit\n"
         "  --version           show the version and exit\n"
         "\n"
         "Each option stands for a setting that may come from the environment instead\n"
         "(the command line wins): VISTRELS_DROP_FILE, VISTRELS_NODE, VISTRELS_CHARSET,\n"
         "VISTRELS_TELNET, VISTRELS_TRUST_GRAPHICS=yes, VISTRELS_SYSTEM_LOG,\n"
         "VISTRELS_MAX_NODES, VISTRELS_BOARD, VISTRELS_TOP_TEN, VISTRELS_EXPORT,\n"
         "VISTRELS_LINE, VISTRELS_LOGIN, VISTRELS_TIME_LIMIT, VISTRELS_MEMBER_BOARDS.\n"
         "Every %NAME% in the drop-file path of the configuration is replaced by the\n"
         "environment variable NAME.\n"
         "\n"
         "Exit status: 0 the call ran and ended without a failure; 1 the door\n"
         "configuration; 2 the command line or a setting; 3 the drop file (or a door\n"
         "server's login); 4 the game's files (data.inf, wexlan.usr); 5 no caller on\n"
         "the line (or LOCAL with no terminal, or an RLogin start broken or not\n"
         "finished); 6 a failure in the call, or a file (the drop file, the score\n"
         "file, a bulletin) not written back on the way out; 7 the node is busy with\n"
         "another call. The reason is written in TREVANE.ERR, the system log and,\n"
         "unless it is the caller's line, on\n"
         "standard error.\n";
}

}  // namespace vistrels
