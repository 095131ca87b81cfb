// CP437 to UTF-8 for what the door sends, UTF-8 to CP437 for what a UTF-8
// caller types.
#include "terminal/caller_charset.h"

#include "terminal/cp437.h"

namespace vistrels {

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    auto code = static_cast<uint8_t>(byte);
    if (code < 128) {
      out += byte;
    } else {
      AppendUtf8(out, Cp437ToUnicode(code));
    }
  }
  return out;
}

void Utf8ToCp437::Start(uint8_t byte, std::string& out) {
  missing_ = 0;
  if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    code_ = byte & 0x1F;
    missing_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    code_ = byte & 0x0F;
    missing_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    code_ = byte & 0x07;
    missing_ = 3;
  }  // a stray continuation or an invalid lead byte is dropped
}

std::string Utf8ToCp437::Decode(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto byte = static_cast<uint8_t>(c);
    if (missing_ == 0 || (byte & 0xC0) != 0x80) {
      Start(byte, out);  // an unfinished character before a new one is dropped
      continue;
    }
    code_ = (code_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) continue;
    // Only codes 128-255: the PC's pictures at 1-31 would arrive as controls.
    if (auto pc = UnicodeToCp437(code_); pc && *pc >= 128) out += static_cast<char>(*pc);
  }
  return out;
}

}  // namespace vistrels
