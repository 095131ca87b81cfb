// The PC text of names as UTF-8, as ANSI screen text and as HTML text.
#include "bulletin/pc_text.h"

#include <cstdint>

#include "terminal/cp437.h"

namespace vistrels {

// Converts names byte by byte for the place that shows them: PC text to UTF-8 or to an ANSI
// screen, UTF-8 to HTML or to a terminal. The functions share no state; the two padding ones
// differ in how they count, since a UTF-8 character may take several bytes.
std::string PcGlyphsToUtf8(std::string_view pc_text) {
  std::string out;
  for (char c : pc_text) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string PcForAnsi(std::string_view pc_text) {
  std::string out(pc_text);
  // The cast matters where char is signed: bytes from 128 up would be negative there and turn into
  // "?".
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == '\x7F') c = '?';
  return out;
}

std::string HtmlEscaped(std::string_view utf8_text) {
  std::string out;
  // One pass over the input, so the "&" of a reference just added is not escaped again.
  for (char c : utf8_text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// The length of the sequence a lead byte starts, 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they count as no lead byte.
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

}  // namespace

// Decodes just far enough to tell controls and broken sequences.
std::string Utf8ForTerminal(std::string_view utf8_text) {
  std::string out;
  for (size_t at = 0; at < utf8_text.size();) {
    auto lead = static_cast<unsigned char>(utf8_text[at]);
    size_t length = SequenceLength(lead);
    // A sequence cut off by the end of the text is not whole, which also keeps the loop below from
    // reading past the end.
    bool whole = length > 0 && at + length <= utf8_text.size();
    for (size_t i = 1; whole && i < length; ++i)
      whole = (static_cast<unsigned char>(utf8_text[at + i]) & 0xC0) == 0x80;
    // The C1 controls, U+0080 to U+009F, are 0xC2 and a second byte below 0xA0.
    bool control = lead < 0x20 || lead == 0x7F ||
                   (lead == 0xC2 && whole && static_cast<unsigned char>(utf8_text[at + 1]) < 0xA0);
    if (!whole || control) {
      out += '?';
      // A broken sequence gives up one byte only, so what follows is judged afresh: 0xE2 before
      // "A" gives "?A".
      at += whole ? length : 1;
      continue;
    }
    out.append(utf8_text.substr(at, length));
    at += length;
  }
  return out;
}

std::string PadUtf8(std::string utf8_text, size_t width) {
  size_t characters = 0;
  // Continuation bytes are not counted: a two-byte "é" padded to 4 gets three blanks.
  for (unsigned char c : utf8_text) characters += (c & 0xC0) != 0x80;
  if (characters < width) utf8_text.append(width - characters, ' ');
  return utf8_text;
}

std::string PadPc(std::string_view pc_text, size_t width) {
  std::string out(pc_text);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

}  // namespace vistrels
