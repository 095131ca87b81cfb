// Escaping for HTML and JSON, CP437 glyphs as UTF-8 and the name mask.
#include "web/web_text.h"

#include <cstdio>

#include "terminal/cp437.h"

namespace vistrels {

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // The unsigned value keeps UTF-8 bytes above 127 out of the control range; where char is
    // signed they would be negative and count as below 0x20.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || c == '<' || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string MaskName(std::string_view cp437, std::string_view name) {
  std::string text(cp437);
  size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  if (first == std::string_view::npos) return text;
  std::string wanted = UpperCasePc(name.substr(first, last - first + 1));
  // Matches are sought in an upper-cased copy and starred at the same offsets in the text, so the
  // two must stay equally long: the name " Ann " turns "ANNA ann" into "***A ***".
  std::string upper = UpperCasePc(text);
  for (size_t at = upper.find(wanted); at != std::string::npos;
       at = upper.find(wanted, at + wanted.size()))
    text.replace(at, wanted.size(), wanted.size(), '*');
  return text;
}

}  // namespace vistrels
