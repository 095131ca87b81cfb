// "CONS:", the local console device: ANSI bytes interpreted onto the
// sysop's PcScreen.
#pragma once
#include <cstdint>
#include <string_view>

#include "terminal/ansi_reader.h"
#include "terminal/pc_screen.h"

namespace vistrels {

/// The PC console device ("CONS:") with an ANSI driver: interprets the bytes
/// the door writes (cursor position, SGR colours with bold and blink, reset,
/// clear screen, clear to end of line, cursor right) onto a PcScreen. Push
/// style: a sequence split across two writes resumes. Bytes 128-255 are CP437
/// glyphs, never controls. Like the PC's driver it works on the whole screen,
/// not the program's text window, and keeps a colour of its own: the
/// program's text colour is left as it was.
class ConsoleDevice : private AnsiSink {
 public:
  explicit ConsoleDevice(PcScreen& screen) : screen_(screen) {}

  void Write(std::string_view bytes);

  /// The attribute plain bytes are written in (SGR state).
  uint8_t Attribute() const { return attribute_; }

 private:
  void Byte(uint8_t byte) override;
  void Sequence(const AnsiSequence& sequence) override;
  void Broken(std::string_view) override {}  // escapes this driver does not know are swallowed
  void Fragment(std::string_view) override {}
  void SelectGraphicRendition(const AnsiSequence& sequence);
  void ClearToEndOfLine();

  PcScreen& screen_;
  AnsiReader reader_;
  uint8_t attribute_ = 0x07;
};

}  // namespace vistrels
