// Environment tokens in the configured drop-file path: the four the door kit
// always knew, then any variable a BBS sets for its node (%SBBSNNUM%, ...).
#include "settings/drop_file_path.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace vistrels {
namespace {

constexpr std::array<std::string_view, 4> kKitTokens = {"PCBDRIVE", "PCBDIR", "PCBNODE",
                                                        "WCNODEID"};

std::string ReplaceFirst(std::string text, const std::string& token, const std::string& value) {
  size_t at = text.find(token);
  if (at != std::string::npos) text.replace(at, token.size(), value);
  return text;
}

bool IsNameCharacter(char c, bool first) {
  return (c >= 'A' && c <= 'Z') || c == '_' || (!first && c >= '0' && c <= '9');
}

// The NAME of a "%NAME%" starting at text[at], or "" when there is none.
std::string_view NameAt(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && IsNameCharacter(text[end], end == at + 1)) ++end;
  if (end == at + 1 || end >= text.size() || text[end] != '%') return {};
  return text.substr(at + 1, end - at - 1);
}

std::optional<std::string> ValueOf(std::string_view name, const PathVariable& variable) {
  if (std::find(kKitTokens.begin(), kKitTokens.end(), name) != kKitTokens.end())
    return std::nullopt;  // a second kit token keeps the old rule: left as it is
  return variable(std::string(name));
}

}  // namespace

std::string ExpandDropFilePath(const std::string& path, const PathVariable& variable,
                               std::vector<std::string>& unset) {
  std::string kit = path;
  for (std::string_view name : kKitTokens)
    kit =
        ReplaceFirst(kit, "%" + std::string(name) + "%", variable(std::string(name)).value_or(""));
  std::string expanded;
  for (size_t at = 0; at < kit.size();) {
    std::string_view name = kit[at] == '%' ? NameAt(kit, at) : std::string_view{};
    std::optional<std::string> value = name.empty() ? std::nullopt : ValueOf(name, variable);
    if (value) {
      expanded += *value;
      at += name.size() + 2;
      continue;
    }
    bool kit_token = std::find(kKitTokens.begin(), kKitTokens.end(), name) != kKitTokens.end();
    if (!name.empty() && !kit_token) unset.emplace_back(name);
    expanded += kit[at++];  // the closing "%" may open the next token
  }
  return expanded;
}

}  // namespace vistrels
