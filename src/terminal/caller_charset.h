// The caller's character set: the door speaks CP437; a UTF-8 caller gets
// every byte translated on the way out and typed letters mapped back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vistrels {

/// What the caller's terminal takes bytes as.
enum class CallerCharset { kCp437, kUtf8 };

/// The door's CP437 bytes as UTF-8 showing the same glyphs: bytes 128-255
/// (accented letters, box drawing, blocks, symbols) become their Unicode
/// characters; bytes below 128, controls and escape sequences included,
/// pass as they are.
std::string Cp437ToUtf8(std::string_view bytes);

/// Typed UTF-8 back to CP437, push-style: ASCII passes, a character the PC
/// has among its codes 128-255 becomes that code (é -> 130), every other
/// character and every malformed byte is dropped. A character split between
/// two calls is resumed by the second.
class Utf8ToCp437 {
 public:
  std::string Decode(std::string_view bytes);

 private:
  void Start(uint8_t byte, std::string& out);
  char32_t code_ = 0;
  int missing_ = 0;  // continuation bytes still to come
};

}  // namespace vistrels
