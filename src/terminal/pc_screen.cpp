// The sysop's 80 x 25 PC text screen as a value: cells, cursor, text window
// and teletype output, so that drawing is testable without a terminal.
#include "terminal/pc_screen.h"

#include <algorithm>

namespace vistrels {

// Keeps the cells row by row in one array, with the bounds checks in At and Put. Write places
// glyphs at the cursor and leaves row changes to LineFeed, which scrolls the text window. A wrap
// left pending by one glyph is carried out by the next, unless a cursor move drops it first.
PcScreen::PcScreen() { cells_.fill(Cell{}); }

const Cell& PcScreen::At(int row, int column) const {
  static const Cell blank{};
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return blank;
  return cells_[(row - 1) * kColumns + (column - 1)];
}

void PcScreen::Put(int row, int column, Cell cell) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  cells_[(row - 1) * kColumns + (column - 1)] = cell;
}

void PcScreen::MoveCursor(int row, int column) {
  wrap_pending_ = false;
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_column_ = std::clamp(column, 1, kColumns);
}

void PcScreen::SetWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  // Clamped to the new top, so the window keeps at least one row: (10, 5) becomes rows 10 to 10.
  bottom = std::clamp(bottom, top, kRows);
  window_top_ = top;
  window_bottom_ = bottom;
  MoveCursor(top, 1);
}

void PcScreen::SetTextColour(int foreground, int background) {
  // Foreground 20 on background 1 gives 0x80 | 0x10 | 4, so 0x94.
  int blink = (foreground & 16) ? 0x80 : 0;
  text_attr_ = static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}

void PcScreen::ScrollUp(int top, int bottom, uint8_t attr) {
  // Top down, so that each row is read before it is overwritten.
  for (int row = top; row < bottom; ++row)
    for (int column = 1; column <= kColumns; ++column) Put(row, column, At(row + 1, column));
  for (int column = 1; column <= kColumns; ++column) Put(bottom, column, Cell{' ', attr});
}

void PcScreen::LineFeed() {
  // A cursor below the window moves down without scrolling and stays once on row 25.
  if (cursor_row_ == window_bottom_) {
    ScrollUp(window_top_, window_bottom_, text_attr_);
  } else if (cursor_row_ < kRows) {
    ++cursor_row_;
  }
}

void PcScreen::Write(uint8_t byte) {
  switch (byte) {
    case '\r':
      wrap_pending_ = false;
      cursor_column_ = 1;
      return;
    case '\n':
      wrap_pending_ = false;
      LineFeed();
      return;
    case 7: Bell(); return;
    case 8:
      wrap_pending_ = false;
      if (cursor_column_ > 1) --cursor_column_;
      return;
    default: break;
  }
  // Wrapping this late lets a CR LF after column 80 advance one row, not two.
  if (wrap_pending_) {
    wrap_pending_ = false;
    cursor_column_ = 1;
    LineFeed();
  }
  Put(cursor_row_, cursor_column_, Cell{byte, text_attr_});
  if (cursor_column_ < kColumns) {
    ++cursor_column_;
  } else {
    wrap_pending_ = true;
  }
}

void PcScreen::Write(const char* text) {
  while (*text) Write(static_cast<uint8_t>(*text++));
}

void PcScreen::ClearWindow() {
  for (int row = window_top_; row <= window_bottom_; ++row)
    for (int column = 1; column <= kColumns; ++column) Put(row, column, Cell{' ', text_attr_});
  MoveCursor(window_top_, 1);
}

void PcScreen::ClearAll(uint8_t attr) {
  cells_.fill(Cell{' ', attr});
  MoveCursor(1, 1);
}

}  // namespace vistrels
