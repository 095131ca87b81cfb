// The telnet and character-set settings of the caller's line, from their
// texts and from the environment.
#include "platform/line_options.h"

#include <string>

#include "platform/text.h"

namespace vistrels {

// An unrecognised text such as "yes" or "" gives nullopt, not false, so the reader can tell a bad
// value from a chosen OFF.
std::optional<bool> ParseTelnetSetting(std::string_view text) {
  std::string upper = UpperCase(text);
  if (upper == "ON") return true;
  if (upper == "OFF") return false;
  return std::nullopt;
}

std::optional<CharsetChoice> ParseCharsetSetting(std::string_view text) {
  std::string upper = UpperCase(text);
  if (upper == "CP437") return CharsetChoice::kCp437;
  if (upper == "UTF8" || upper == "UTF-8") return CharsetChoice::kUtf8;
  if (upper == "AUTO") return CharsetChoice::kAuto;
  return std::nullopt;
}

// Each setting stands alone: "maybe" for telnet with "utf8" for the character set keeps telnet on
// and still selects kUtf8.
LineOptions ReadLineOptions(const Environment& environment) {
  LineOptions options;
  // The test asks whether a value was parsed, not what it is: OFF enters the branch too.
  if (auto telnet = ParseTelnetSetting(environment.GetOr("VISTRELS_TELNET")))
    options.telnet = *telnet;
  if (auto charset = ParseCharsetSetting(environment.GetOr("VISTRELS_CHARSET")))
    options.charset = *charset;
  return options;
}

}  // namespace vistrels
