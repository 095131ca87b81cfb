#pragma once
// The lean output stage's model of the caller's screen: the cursor, the
// colours and the cells it knows, as the door wanted them and as they show.
#include <array>
#include <cstdint>
#include <string>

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

}  // namespace vistrels
