// Small text helpers every area uses: trimming blanks, upper case, lines, words.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

/// Blanks (character 32 only) removed at the start, at the end, or at both ends.
std::string TrimLeading(std::string_view text);
std::string TrimTrailing(std::string_view text);
std::string Trim(std::string_view text);
/// The letters a-z in upper case; every other byte unchanged.
std::string UpperCase(std::string_view text);
/// The lines of a text, each ended by CR LF or LF alone (the end not kept);
/// a last line without an end counts too.
std::vector<std::string> SplitLines(std::string_view text);
/// The words of a line: the runs of text between blanks and tabs.
std::vector<std::string> SplitWords(std::string_view line);

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
inline bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace vistrels
