// The door's command line: the old DOS-style tail (the configuration path,
// LOCAL, /FD, /n, * %IRQ%) and the "--" options a BBS door entry may add.
// Each option stands for a VISTRELS_ setting of the environment.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace vistrels {

/// The settings the options stand for; an option on the command line wins
/// over the same setting in the environment.
inline constexpr const char* kDropFileSetting = "VISTRELS_DROP_FILE";
inline constexpr const char* kNodeSetting = "VISTRELS_NODE";
inline constexpr const char* kCharsetSetting = "VISTRELS_CHARSET";
inline constexpr const char* kTelnetSetting = "VISTRELS_TELNET";
inline constexpr const char* kTrustGraphicsSetting = "VISTRELS_TRUST_GRAPHICS";

/// What the command line asks for.
struct CommandLine {
  /// The arguments that are not "--" options, joined by blanks: read by the
  /// old rules (substring search, upper-cased) exactly as before.
  std::string old_tail;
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

/// Empty, or what is wrong with a door setting given in the environment
/// (a VISTRELS_NODE that is not a node number, ...).
std::string CheckEnvironmentSettings(const Environment& environment);

/// True for a yes/no setting that says yes ("yes", "y", "on", "true", "1").
bool SettingSaysYes(std::string_view value);

/// The --help text.
std::string UsageText();

}  // namespace vistrels
