// How the caller's line is to speak: telnet on a socket or not, and the
// caller's character set. The environment gives the defaults; the command
// line may set them again.
#pragma once
#include <optional>
#include <string_view>

#include "platform/environment.h"

namespace vistrels {

/// The caller's character set as the sysop chose it; kAuto asks the
/// caller's terminal (DetectAnsi) and stays CP437 until it has answered.
enum class CharsetChoice { kCp437, kUtf8, kAuto };

struct LineOptions {
  /// Telnet on a socket line; off for a BBS that strips telnet itself (the
  /// bytes then pass untouched).
  bool telnet = true;
  CharsetChoice charset = CharsetChoice::kCp437;
};

/// "on" or "off" (any letter case); nullopt for anything else.
std::optional<bool> ParseTelnetSetting(std::string_view text);
/// "cp437", "utf8" (or "utf-8") or "auto" (any letter case); nullopt otherwise.
std::optional<CharsetChoice> ParseCharsetSetting(std::string_view text);

/// VISTRELS_TELNET=on|off and VISTRELS_CHARSET=cp437|utf8|auto; a variable
/// unset or holding anything else leaves the default.
LineOptions ReadLineOptions(const Environment& environment);

}  // namespace vistrels
