// The lean output stage's drawing of a screen: the bytes that turn what the
// caller's terminal shows into what the door drew, cell by cell.
#include "terminal/lean_frame.h"

#include "terminal/lean_moves.h"

namespace vistrels {
namespace {

constexpr int kColumns = CallerScreen::kColumns;
constexpr int kEraseLineLength = 3;  // ESC [ K

bool NeedsDrawing(const CallerCell& wanted, const CallerCell& shown) {
  return wanted.known && !wanted.LooksLike(shown);
}

// How many cells from `from` to the row's end need drawing, or -1 when
// they are not all known blanks in the background of the first.
int BlankTailChanges(const CallerScreen& shown, const CallerScreen& wanted, int row, int from) {
  const int8_t bg = wanted.At(row, from).attribute.bg;
  int changes = 0;
  for (int column = from; column <= kColumns; ++column) {
    const CallerCell& cell = wanted.At(row, column);
    if (!cell.known || cell.ch != ' ' || cell.attribute.bg != bg) return -1;
    if (NeedsDrawing(cell, shown.At(row, column))) ++changes;
  }
  return changes;
}

void MoveTo(CallerScreen& shown, const CallerCursor& to, std::string& out) {
  out += ShortestMove(shown, to);
  shown.cursor = to;
}

void EraseTail(CallerScreen& shown, int8_t bg, int row, int from, std::string& out) {
  MoveTo(shown, {row, from}, out);
  out += ShortestColours(shown.attribute, {0, 0, CallerAttribute::kDefault, bg}, true);
  out += "\x1b[K";
  for (int column = from; column <= kColumns; ++column)
    shown.At(row, column) = CallerCell::Drawn(' ', shown.attribute);
  shown.right_bg[row - 1] = bg;
}

// Where an ESC[K must start so that the row's end past the 80th column
// shows the background the door's bytes left there: the start of the
// blank run in that background that ends the row, or the 80th column (drawn
// again afterwards); 0 when none is needed.
int RightEraseColumn(const CallerScreen& shown, const CallerScreen& wanted, int row) {
  const int8_t bg = wanted.right_bg[row - 1];
  if (bg == CallerAttribute::kUnknown || bg == shown.right_bg[row - 1]) return 0;
  int from = kColumns + 1;
  while (from > 1) {
    const CallerCell& cell = wanted.At(row, from - 1);
    if (!cell.known || cell.ch != ' ' || cell.attribute.bg != bg) break;
    --from;
  }
  return from > kColumns ? kColumns : from;
}

void DrawCell(CallerScreen& shown, const CallerCell& cell, int row, int column, std::string& out) {
  MoveTo(shown, {row, column}, out);
  out += ShortestColours(shown.attribute, cell.attribute, cell.ch == ' ');
  out += static_cast<char>(cell.ch);
  shown.At(row, column) = CallerCell::Drawn(cell.ch, shown.attribute);
  shown.cursor = column < kColumns ? CallerCursor{row, column + 1} : CallerCursor{};
}

void DrawRow(CallerScreen& shown, const CallerScreen& wanted, int row, std::string& out) {
  const int erase_from = RightEraseColumn(shown, wanted, row);
  for (int column = 1; column <= kColumns; ++column) {
    if (column == erase_from) EraseTail(shown, wanted.right_bg[row - 1], row, column, out);
    const CallerCell& cell = wanted.At(row, column);
    if (!NeedsDrawing(cell, shown.At(row, column))) continue;
    // An ESC[K of its own only where the row's end past the 80th column
    // is to show the same background.
    if (cell.ch == ' ' && wanted.right_bg[row - 1] == cell.attribute.bg &&
        BlankTailChanges(shown, wanted, row, column) >= kEraseLineLength)
      return EraseTail(shown, cell.attribute.bg, row, column, out);
    DrawCell(shown, cell, row, column, out);
  }
}

}  // namespace

std::string DrawDifference(CallerScreen& shown, const CallerScreen& wanted) {
  std::string out;
  // The cursor's row last, so that the move to the cursor is a short one.
  const int last = wanted.cursor.Known() ? wanted.cursor.row : 0;
  for (int row = 1; row <= CallerScreen::kRows; ++row)
    if (row != last) DrawRow(shown, wanted, row, out);
  if (last) DrawRow(shown, wanted, last, out);
  return out;
}

}  // namespace vistrels
