// Row writing on the local screen and the number formats the status line
// and its help page use.
#include "display/status_rows.h"

#include <cstdlib>

namespace vistrels {

// Writes text straight into screen cells, formats numbers to a fixed width, and brackets every
// redraw of the status rows. BeginStatusRows widens the window and blanks rows 24 and 25;
// EndStatusRows shuts them out again and returns the cursor to the position in out.display, which
// the drawing itself leaves alone.
int WriteStatusText(PcScreen& screen, int row, int column, std::string_view text,
                    uint8_t attribute) {
  int at = column;
  for (char c : text) screen.Put(row, at++, Cell{static_cast<uint8_t>(c), attribute});
  screen.MoveCursor(row, at);
  return at;
}

std::string PrintUsing(int64_t value, std::string_view format) {
  const bool thousands = format.find(',') != std::string_view::npos;
  std::string digits = std::to_string(std::llabs(value));
  // Commas go in from the right: 1234567 becomes 1234,567 and then 1,234,567. The sign is added
  // afterwards so that it is not counted as a digit.
  if (thousands)
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  if (value < 0) digits.insert(0, "-");
  if (digits.size() > format.size()) return "%" + digits;
  return std::string(format.size() - digits.size(), ' ') + digits;
}

void BeginStatusRows(Output& out) {
  PcScreen& screen = out.screen;
  screen.SetWindow(1, PcScreen::kRows);
  screen.MoveCursor(24, 1);
  screen.ShowCursor(false);
  const std::string blanks(PcScreen::kColumns, ' ');
  WriteStatusText(screen, 24, 1, blanks, kStatusAttribute);
  WriteStatusText(screen, 25, 1, blanks, kStatusAttribute);
}

int DrawNodeNumber(Output& out) {
  const int node = out.caller.node_number;
  // The added blank makes nodes 7 and 12 equally wide, so what follows starts in column 3 for
  // both.
  const std::string text = NumberText(node) + (node < 10 ? " " : "");
  return WriteStatusText(out.screen, 24, 1, text, kNodeAttribute);
}

void EndStatusRows(Output& out) {
  PcScreen& screen = out.screen;
  screen.SetWindow(1, 23);
  screen.SetTextColour(15, 0);
  screen.MoveCursor(out.display.row, out.display.column);
  screen.ShowCursor(true);
}

}  // namespace vistrels
