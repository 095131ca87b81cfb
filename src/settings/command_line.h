// The door's command line: the old DOS-style tail (the configuration path,
// LOCAL, /FD, /n, * %IRQ%) and the "--" options a BBS door entry may add;
// the VISTRELS_ settings the options stand for and the values they take.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/door_server_login.h"
#include "line/line_options.h"

namespace vistrels {

/// The settings the options stand for; an option on the command line wins
/// over the same setting in the environment.
inline constexpr const char* kDropFileSetting = "VISTRELS_DROP_FILE";
inline constexpr const char* kNodeSetting = "VISTRELS_NODE";
inline constexpr const char* kCharsetSetting = "VISTRELS_CHARSET";
inline constexpr const char* kTelnetSetting = "VISTRELS_TELNET";
inline constexpr const char* kTrustGraphicsSetting = "VISTRELS_TRUST_GRAPHICS";
inline constexpr const char* kSystemLogSetting = "VISTRELS_SYSTEM_LOG";
inline constexpr const char* kExportSetting = "VISTRELS_EXPORT";
inline constexpr const char* kMaxNodesSetting = "VISTRELS_MAX_NODES";
inline constexpr const char* kBoardSetting = "VISTRELS_BOARD";
inline constexpr const char* kTopTenSetting = "VISTRELS_TOP_TEN";
/// The node setting's value that has the door take the lowest free node.
inline constexpr std::string_view kAutomaticNode = "auto";
inline constexpr const char* kLineSetting = "VISTRELS_LINE";
inline constexpr const char* kLoginSetting = "VISTRELS_LOGIN";
inline constexpr const char* kTimeLimitSetting = "VISTRELS_TIME_LIMIT";
inline constexpr const char* kMemberBoardsSetting = "VISTRELS_MEMBER_BOARDS";
/// The settings only the environment gives.
inline constexpr const char* kLeanOutputSetting = "VISTRELS_LEAN_OUTPUT";
inline constexpr const char* kAnsiWaitSetting = "VISTRELS_ANSI_WAIT";
inline constexpr const char* kSysopTtySetting = "VISTRELS_SYSOP_TTY";
inline constexpr const char* kRunDirSetting = "VISTRELS_RUN_DIR";
/// VISTRELS_COM<N>: the device of COM port N.
inline constexpr std::string_view kComDevicePrefix = "VISTRELS_COM";

/// What the command line asks for.
struct CommandLine {
  /// The arguments that are not "--" options: the old tail, in order.
  std::vector<std::string> old_tail;
  /// Setting name to value, for each option given (values checked, and
  /// written in their canonical form: "utf8", "off", "yes", ...).
  std::map<std::string, std::string> settings;
  bool help = false;
  bool version = false;
  /// Empty, or what is wrong with the command line, for the sysop.
  std::string fault;
};

/// Takes the "--" options (as "--name=value" or "--name value") and "-h" out
/// of the arguments; everything after a lone "--" belongs to the old tail.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// The names of the settings above, option or not, in the order they are
/// checked.
const std::vector<std::string>& SettingNames();

/// The value in its canonical form, or nullopt when the setting does not
/// take it.
std::optional<std::string> CanonicalSetting(std::string_view setting, std::string_view value);

/// What the sysop is told of a value the setting does not take, given as
/// `given_as` (the option or the variable): `NAME takes ..., not "value"`.
std::string RefusedSetting(std::string_view given_as, std::string_view setting,
                           std::string_view value);

/// Every yes/no setting's words, in any letter case and blanks around them
/// ignored: "yes", "y", "on", "true", "1" and "no", "n", "off", "false",
/// "0"; nullopt for others.
std::optional<bool> ParseYesNo(std::string_view value);

/// "cp437", "utf8" (or "utf-8") or "auto" (any letter case); nullopt otherwise.
std::optional<CharsetChoice> ParseCharsetSetting(std::string_view value);

/// "auto", "telnet" or "rlogin" (any letter case); nullopt otherwise.
std::optional<LineProtocol> ParseLineSetting(std::string_view value);

/// "server-tag" or "client-tag" (any letter case); nullopt otherwise.
std::optional<LoginRule> ParseLoginSetting(std::string_view value);

/// The --help text.
std::string UsageText();

}  // namespace vistrels
