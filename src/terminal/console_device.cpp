// "CONS:", the local console device: ANSI bytes interpreted onto the
// sysop's PcScreen.
#include "terminal/console_device.h"

namespace vistrels {
namespace {

constexpr uint8_t kDefaultAttribute = 0x07;  // light grey on black

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to the PC's (black, blue, green, cyan, red, magenta, brown, grey).
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Restores the program's own window and text colour when the driver is done.
class ProgramOutputState {
 public:
  explicit ProgramOutputState(PcScreen& screen)
      : screen_(screen),
        top_(screen.WindowTop()),
        bottom_(screen.WindowBottom()),
        attribute_(screen.TextAttribute()) {
    const int row = screen.CursorRow(), column = screen.CursorColumn();
    screen.SetWindow(1, PcScreen::kRows);
    screen.MoveCursor(row, column);
  }
  ~ProgramOutputState() {
    const int row = screen_.CursorRow(), column = screen_.CursorColumn();
    screen_.SetWindow(top_, bottom_);
    screen_.MoveCursor(row, column);
    screen_.SetTextAttribute(attribute_);
  }

 private:
  PcScreen& screen_;
  int top_, bottom_;
  uint8_t attribute_;
};

}  // namespace

void ConsoleDevice::Write(std::string_view bytes) {
  ProgramOutputState restore(screen_);
  reader_.Read(bytes, *this);
}

void ConsoleDevice::Byte(uint8_t byte) {
  screen_.SetTextAttribute(attribute_);
  screen_.Write(byte);
}

void ConsoleDevice::Sequence(const AnsiSequence& sequence) {
  if (sequence.marked) return;  // a private sequence this driver does not know
  switch (sequence.final) {
    case 'H':
    case 'f': screen_.MoveCursor(sequence.Parameter(0, 1), sequence.Parameter(1, 1)); return;
    case 'C':
      screen_.MoveCursor(screen_.CursorRow(), screen_.CursorColumn() + sequence.Parameter(0, 1));
      return;
    case 'm': SelectGraphicRendition(sequence); return;
    case 'J':
      if (sequence.Parameter(0, 0) == 2) screen_.ClearAll(attribute_);
      return;
    case 'K':
      if (sequence.Parameter(0, 0) == 0) ClearToEndOfLine();
      return;
    default: return;  // unknown sequences are swallowed
  }
}

void ConsoleDevice::SelectGraphicRendition(const AnsiSequence& sequence) {
  if (sequence.count == 0) {
    attribute_ = kDefaultAttribute;
    return;
  }
  for (size_t i = 0; i < sequence.count; ++i) {
    const int value = sequence.values[i];
    if (value <= 0) {
      attribute_ = kDefaultAttribute;
    } else if (value == 1) {
      attribute_ |= 0x08;
    } else if (value == 5) {
      attribute_ |= 0x80;
    } else if (value >= 30 && value <= 37) {
      attribute_ = static_cast<uint8_t>((attribute_ & 0xF8) | kAnsiToPc[value - 30]);
    } else if (value >= 40 && value <= 47) {
      attribute_ = static_cast<uint8_t>((attribute_ & 0x8F) | (kAnsiToPc[value - 40] << 4));
    }
  }
}

void ConsoleDevice::ClearToEndOfLine() {
  const int row = screen_.CursorRow();
  for (int column = screen_.CursorColumn(); column <= PcScreen::kColumns; ++column)
    screen_.Put(row, column, Cell{' ', attribute_});
}

}  // namespace vistrels
