// The sysop's 80 x 25 PC text screen as a value: cells, cursor, text window
// and teletype output, so that drawing is testable without a terminal.
#pragma once
#include <array>
#include <cstdint>

namespace vistrels {

/// One character cell of the PC text screen: a CP437 code and its attribute
/// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

/// The sysop's 80 x 25 PC text screen as a value. Rows and columns count
/// from 1. The program's own output writes at the cursor in the text colour
/// and scrolls only inside the text window.
class PcScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  PcScreen();

  const Cell& At(int row, int column) const;
  void Put(int row, int column, Cell cell);  // ignored outside the screen

  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  void MoveCursor(int row, int column);  // clamped to the screen
  bool CursorVisible() const { return cursor_visible_; }
  void ShowCursor(bool visible) { cursor_visible_ = visible; }

  int WindowTop() const { return window_top_; }
  int WindowBottom() const { return window_bottom_; }
  /// Sets the text window (rows inclusive) and homes the cursor inside it.
  void SetWindow(int top, int bottom);

  uint8_t TextAttribute() const { return text_attr_; }
  void SetTextAttribute(uint8_t attr) { text_attr_ = attr; }
  /// Text colour as the PC sets it: foreground 0-31 (16-31 blink), background 0-7.
  void SetTextColour(int foreground, int background);

  /// Teletype output at the cursor: CR, LF, BS and BEL act, other bytes are
  /// glyphs. A glyph in column 80 leaves the cursor there and the next glyph
  /// wraps first, as the callers' terminals do, so both screens stay alike.
  void Write(uint8_t byte);
  void Write(const char* text);
  /// Clears the text window in the text attribute and homes the cursor there.
  void ClearWindow();
  /// Clears the whole screen in the given attribute and homes the cursor.
  void ClearAll(uint8_t attr);
  /// Scrolls rows top..bottom up by one, blanking the last in attr.
  void ScrollUp(int top, int bottom, uint8_t attr);

  /// Number of bells rung since the screen was made (the console bell).
  int Bells() const { return bells_; }
  void Bell() { ++bells_; }

  bool operator==(const PcScreen&) const = default;

 private:
  void LineFeed();

  std::array<Cell, kRows * kColumns> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_visible_ = true;
  int window_top_ = 1;
  int window_bottom_ = kRows;
  uint8_t text_attr_ = 0x07;
  int bells_ = 0;
  bool wrap_pending_ = false;
};

}  // namespace vistrels
