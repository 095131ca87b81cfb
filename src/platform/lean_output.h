#pragma once
// The caller's output stage: takes the door's ANSI byte stream and sends the
// shortest bytes that leave the caller's screen the same. Pure: no I/O.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vistrels {

/// One attribute state of the caller's terminal. kUnknown marks a value the
/// stage cannot know (the terminal's state before the door set it);
/// kDefault is the colour SGR 0 leaves, which is the terminal's own.
struct CallerAttribute {
  static constexpr int8_t kUnknown = -1;
  static constexpr int8_t kDefault = 9;
  int8_t bold = kUnknown, blink = kUnknown;  // 0 or 1
  int8_t fg = kUnknown, bg = kUnknown;       // 0-7 or kDefault
  bool Known() const { return bold >= 0 && blink >= 0 && fg >= 0 && bg >= 0; }
  bool operator==(const CallerAttribute&) const = default;
};

/// A cursor position, 1-based; 0 where it is not known (before it was set,
/// after a write into the last column, a possible scroll, a clear screen).
struct CallerCursor {
  int row = 0, column = 0;
  bool Known() const { return row > 0 && column > 0; }
  bool operator==(const CallerCursor&) const = default;
};

/// What the stage knows about one cell of the caller's screen.
struct CallerCell {
  bool known = false;
  uint8_t ch = ' ';
  CallerAttribute attribute;
};

/// The whole state of the stage. "wanted" is where the door's bytes, sent
/// as they are, would have left the terminal; "shown" is where the bytes the
/// stage sent did leave it. Where a wanted value is unknown, the shown one is
/// the same unknown: the stage has sent that part as it came.
struct LeanOutputState {
  static constexpr int kRows = 24;  // every caller's terminal has at least these
  static constexpr int kColumns = 80;
  bool positioned = false;  // a cursor position has been seen: before it, bytes pass as they are
  CallerCursor wanted_cursor, shown_cursor;
  CallerAttribute wanted_attribute, shown_attribute;
  std::array<std::array<CallerCell, kColumns>, kRows> cells{};
  std::string sequence;  // an escape sequence not yet complete
};

/// Push-style: Push the door's bytes, Flush before the line writes, Settle
/// before the line is given back. Output is appended to `out`. The stage
/// assumes what every ANSI-BBS terminal does (at least 24 rows, erasing in
/// the current background) and nothing about the terminal's state until the
/// door's bytes set it. Bytes it does not understand pass as they came, and
/// what they might have changed counts as unknown from then on. A caller
/// that is never sent a cursor position (a plain-text terminal) gets the
/// door's bytes unchanged.
class LeanOutput {
 public:
  void Push(std::string_view bytes, std::string& out);
  /// Brings the cursor to where the door's bytes would have left it.
  void Flush(std::string& out);
  /// Flush, and the colours too (and any incomplete sequence as it came).
  void Settle(std::string& out);
  const LeanOutputState& State() const { return state_; }

 private:
  void Byte(uint8_t byte, std::string& out);
  void ControlSequence(std::string_view raw, std::string& out);
  void Glyph(uint8_t ch, std::string& out);
  void CarriageReturn(std::string& out);
  void LineFeed(std::string& out);
  void Backspace(std::string& out);
  void CursorPosition(std::string_view raw, std::string_view parameters, std::string& out);
  void GraphicRendition(std::string_view raw, std::string_view parameters, std::string& out);
  void EraseLine(std::string_view raw, std::string& out);
  void EraseDisplay(std::string_view raw, std::string& out);
  /// Sends bytes the stage does not model as they came, with the cursor and
  /// colours brought in step first; unless harmless, what they might have
  /// changed is unknown afterwards.
  void PassOn(std::string_view raw, bool harmless, std::string& out);
  void MoveTo(const CallerCursor& to, std::string& out);
  void Colours(bool blank, std::string& out);
  void Forget();
  bool BlankRun(int row, int from, int to, int8_t bg) const;

  LeanOutputState state_;
};

}  // namespace vistrels
