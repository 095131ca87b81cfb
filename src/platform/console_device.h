#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_screen.h"

namespace vistrels {

/// The PC console device ("CONS:") with an ANSI driver: interprets the bytes
/// the door writes (cursor position, SGR colours with bold and blink, reset,
/// clear screen, clear to end of line, cursor right) onto a PcScreen. Push
/// style: a sequence split across two writes resumes. Bytes 128-255 are CP437
/// glyphs, never controls.
class ConsoleDevice {
 public:
  explicit ConsoleDevice(PcScreen& screen) : screen_(screen) {}

  void Write(std::string_view bytes);

 private:
  enum class State { kText, kEscape, kCsi };
  void Feed(uint8_t byte);
  void Execute(uint8_t final_byte);
  void SelectGraphicRendition();
  int Parameter(size_t index, int fallback) const;

  PcScreen& screen_;
  State state_ = State::kText;
  std::vector<int> parameters_;
  bool parameter_started_ = false;
};

}  // namespace vistrels
