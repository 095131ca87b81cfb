#pragma once
// The model of the caller's screen that the lean output stage keeps twice:
// as the door drew it and as the caller's terminal shows it.
#include <array>
#include <cstdint>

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

/// What is known about one cell of the caller's screen.
struct CallerCell {
  bool known = false;  // how it looks: a blank's background, or all of a glyph's colours
  uint8_t ch = ' ';
  CallerAttribute attribute;
  /// The cell a character drawn in these colours makes.
  static CallerCell Drawn(uint8_t ch, const CallerAttribute& attribute) {
    return {.known = ch == ' ' ? attribute.bg >= 0 : attribute.Known(),
            .ch = ch,
            .attribute = attribute};
  }
  /// Both known and alike to the eye: a blank shows only its background.
  bool LooksLike(const CallerCell& other) const {
    if (!known || !other.known || ch != other.ch) return false;
    return ch == ' ' ? attribute.bg == other.attribute.bg : attribute == other.attribute;
  }
};

/// The caller's screen: the rows every caller's terminal has, its cursor
/// and its current colours.
struct CallerScreen {
  static constexpr int kRows = 24;  // every caller's terminal has at least these
  static constexpr int kColumns = 80;
  std::array<std::array<CallerCell, kColumns>, kRows> cells{};
  /// Each row past its 80th column, on a wider terminal: blank in this
  /// background, or CallerAttribute::kUnknown.
  std::array<int8_t, kRows> right_bg;
  CallerCursor cursor;
  CallerAttribute attribute;

  CallerScreen() { right_bg.fill(CallerAttribute::kUnknown); }

  CallerCell& At(int row, int column) { return cells[row - 1][column - 1]; }
  const CallerCell& At(int row, int column) const { return cells[row - 1][column - 1]; }
  /// Every cell blank in this attribute (and the rows' right ends), known
  /// where its background is.
  void Fill(const CallerAttribute& blank);
  /// Every cell unknown, and the rows' right ends.
  void ForgetCells();
};

inline void CallerScreen::Fill(const CallerAttribute& blank) {
  for (auto& row : cells)
    for (CallerCell& cell : row) cell = CallerCell::Drawn(' ', blank);
  right_bg.fill(blank.bg);
}

inline void CallerScreen::ForgetCells() {
  for (auto& row : cells)
    for (CallerCell& cell : row) cell.known = false;
  right_bg.fill(CallerAttribute::kUnknown);
}

}  // namespace vistrels
