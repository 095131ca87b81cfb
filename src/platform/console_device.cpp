// "CONS:", the local console device: ANSI bytes interpreted onto the
// sysop's PcScreen.
#include "platform/console_device.h"

#include <algorithm>

namespace vistrels {
namespace {

constexpr uint8_t kEscape = 27;
constexpr uint8_t kDefaultAttribute = 0x07;  // light grey on black
constexpr int kMaxParameterValue = 9999;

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
  for (char byte : bytes) Feed(static_cast<uint8_t>(byte));
}

void ConsoleDevice::Feed(uint8_t byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEscape) {
        state_ = State::kEscape;
        return;
      }
      screen_.SetTextAttribute(attribute_);
      screen_.Write(byte);
      return;
    case State::kEscape:
      if (byte == '[') {
        StartSequence();
        state_ = State::kCsi;
      } else {
        state_ = State::kText;  // a two-byte escape this driver does not know
      }
      return;
    case State::kCsi: FeedCsi(byte); return;
  }
}

void ConsoleDevice::StartSequence() {
  parameters_.clear();
  parameters_overflowed_ = false;
  private_sequence_ = false;
}

void ConsoleDevice::AddParameter() {
  if (parameters_.size() < kMaxParameters) {
    parameters_.push_back(-1);  // empty until a digit comes
  } else {
    parameters_overflowed_ = true;
  }
}

void ConsoleDevice::FeedCsi(uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (parameters_.empty()) AddParameter();
    if (!parameters_overflowed_) {
      int& value = parameters_.back();
      value = std::min(std::max(value, 0) * 10 + (byte - '0'), kMaxParameterValue);
    }
    return;
  }
  if (byte == ';') {
    if (parameters_.empty()) AddParameter();
    AddParameter();
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F) {  // private markers and intermediates
    private_sequence_ = true;
    return;
  }
  state_ = State::kText;
  if (byte >= 0x40 && byte <= 0x7E) {
    if (!private_sequence_) Execute(byte);
    return;
  }
  Feed(byte);  // a control or glyph byte ends the broken sequence and is shown
}

int ConsoleDevice::Parameter(size_t index, int fallback) const {
  if (index >= parameters_.size() || parameters_[index] <= 0) return fallback;
  return parameters_[index];
}

void ConsoleDevice::Execute(uint8_t final_byte) {
  switch (final_byte) {
    case 'H':
    case 'f': screen_.MoveCursor(Parameter(0, 1), Parameter(1, 1)); return;
    case 'C':
      screen_.MoveCursor(screen_.CursorRow(), screen_.CursorColumn() + Parameter(0, 1));
      return;
    case 'm': SelectGraphicRendition(); return;
    case 'J':
      if (Parameter(0, 0) == 2) screen_.ClearAll(attribute_);
      return;
    case 'K':
      if (Parameter(0, 0) == 0) ClearToEndOfLine();
      return;
    default: return;  // unknown sequences are swallowed
  }
}

void ConsoleDevice::SelectGraphicRendition() {
  if (parameters_.empty()) {
    attribute_ = kDefaultAttribute;
    return;
  }
  for (int value : parameters_) {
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
