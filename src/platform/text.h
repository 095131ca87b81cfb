#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

/// Blanks removed at both ends (only character 32).
std::string Trim(std::string_view text);
/// The letters a-z in upper case; every other byte unchanged.
std::string UpperCase(std::string text);
/// The lines of a text, each ended by CR LF or LF alone (the end not kept);
/// a last line without an end counts too.
std::vector<std::string> SplitLines(std::string_view text);

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
inline bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace vistrels
