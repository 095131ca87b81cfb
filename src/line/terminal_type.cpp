// The caller's character set from an RLogin terminal type, by a table of names.
#include "line/terminal_type.h"

#include <string>

#include "platform/text.h"

namespace vistrels {
namespace {

struct TypeRule {
  std::string_view name;
  bool prefix;  // the name begins the type ("xterm" for "xterm-256color")
  CallerCharset charset;
};

// Entries must be in lower case, since the type is lowered before it is compared. An exact entry
// leaves longer names undecided: "ansi-color" matches nothing here.
constexpr TypeRule kTypes[] = {
    {"ansi", false, CallerCharset::kCp437},     {"ansi-bbs", false, CallerCharset::kCp437},
    {"pcansi", false, CallerCharset::kCp437},   {"ansi.sys", false, CallerCharset::kCp437},
    {"syncterm", false, CallerCharset::kCp437}, {"cp437", false, CallerCharset::kCp437},
    {"xterm", true, CallerCharset::kUtf8},      {"linux", false, CallerCharset::kUtf8},
    {"screen", true, CallerCharset::kUtf8},     {"tmux", true, CallerCharset::kUtf8},
    {"rxvt", true, CallerCharset::kUtf8},       {"putty", true, CallerCharset::kUtf8},
};

// Changes only A to Z, whatever the locale; other bytes pass as they are.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

bool SaysUtf8(const std::string& type) {
  return type.find("utf8") != std::string::npos || type.find("utf-8") != std::string::npos;
}

}  // namespace

std::optional<CallerCharset> CharsetOfTerminalType(std::string_view terminal) {
  // Without a "/", find gives npos and substr keeps the whole text. "XTERM/38400" becomes "xterm".
  std::string type = LowerCase(Trim(terminal.substr(0, terminal.find('/'))));
  // Tested before the table so that "ansi-utf8", which matches no entry, still gives UTF-8.
  if (SaysUtf8(type)) return CallerCharset::kUtf8;
  for (const TypeRule& rule : kTypes) {
    // rfind limited to position 0 can match only at the start of the type.
    bool matches = rule.prefix ? type.rfind(rule.name, 0) == 0 : type == rule.name;
    if (matches) return rule.charset;
  }
  return std::nullopt;
}

}  // namespace vistrels
