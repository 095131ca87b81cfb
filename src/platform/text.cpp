// Small text helpers every area uses: trimming blanks, upper case, lines, words.
#include "platform/text.h"

#include <algorithm>

namespace vistrels {

std::string TrimLeading(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  // npos means the text is empty or all blanks; substr would throw on it.
  return first == std::string_view::npos ? "" : std::string(text.substr(first));
}

std::string TrimTrailing(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? "" : std::string(text.substr(0, last + 1));
}

// The temporary from TrimTrailing lives until the whole expression ends, so the view passed to
// TrimLeading stays valid.
std::string Trim(std::string_view text) { return TrimLeading(TrimTrailing(text)); }

std::string UpperCase(std::string_view text_in) {
  std::string text(text_in);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    // Only one CR is dropped, so a line ending CR CR LF keeps the first.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps over the LF. "a\n" ends the loop here with one line, while "a\n\nb" gives three, the
    // middle one empty.
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // A word that reaches the end of the line yields npos; min turns that into the line's size,
    // which also ends the loop.
    size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.emplace_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace vistrels
