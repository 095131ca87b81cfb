// "CONS:", the local console device: ANSI bytes interpreted onto the
// sysop's PcScreen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc_screen.h"

namespace vistrels {

/// The PC console device ("CONS:") with an ANSI driver: interprets the bytes
/// the door writes (cursor position, SGR colours with bold and blink, reset,
/// clear screen, clear to end of line, cursor right) onto a PcScreen. Push
/// style: a sequence split across two writes resumes. Bytes 128-255 are CP437
/// glyphs, never controls. Like the PC's driver it works on the whole screen,
/// not the program's text window, and keeps a colour of its own: the
/// program's text colour is left as it was.
class ConsoleDevice {
 public:
  explicit ConsoleDevice(PcScreen& screen) : screen_(screen) {}

  void Write(std::string_view bytes);

  /// The attribute plain bytes are written in (SGR state).
  uint8_t Attribute() const { return attribute_; }

  /// Parameters beyond this many in one sequence are ignored.
  static constexpr size_t kMaxParameters = 16;

 private:
  enum class State { kText, kEscape, kCsi };
  void Feed(uint8_t byte);
  void FeedCsi(uint8_t byte);
  void StartSequence();
  void AddParameter();
  void Execute(uint8_t final_byte);
  void SelectGraphicRendition();
  void ClearToEndOfLine();
  int Parameter(size_t index, int fallback) const;

  PcScreen& screen_;
  State state_ = State::kText;
  std::vector<int> parameters_;
  bool parameters_overflowed_ = false;
  bool private_sequence_ = false;  // a sequence this driver does not know
  uint8_t attribute_ = 0x07;
};

}  // namespace vistrels
