// BoxIt: a framed box drawn on the caller's and the local screen alike.
#include <algorithm>
#include <array>
#include <string>

#include "display/display.h"
#include "display/screen_helpers.h"

namespace vistrels {
namespace {

// Draws a framed box with an optional title, fill and shadow, one run of text at a time through
// Display, so the caller and the local screen get the same box. BoxIt picks the frame characters,
// then draws the top edge, the inner rows and the bottom edge, reading shadows back from the local
// screen's cells. Some runs start where Display left the position, so the order of the calls
// matters.
struct FramePieces {
  char top_left, top_right, bottom_left, bottom_right, vertical, horizontal, title_left,
      title_right;
};

FramePieces PiecesForStyle(int style) {
  constexpr std::array<FramePieces, 4> kStyles = {{
      {'\xDA', '\xBF', '\xC0', '\xD9', '\xB3', '\xC4', '\xB4', '\xC3'},
      {'\xC9', '\xBB', '\xC8', '\xBC', '\xBA', '\xCD', '\xB5', '\xC6'},
      {'\xD6', '\xB7', '\xD3', '\xBD', '\xBA', '\xC4', '\xB4', '\xC3'},
      {'\xD5', '\xB8', '\xD4', '\xBE', '\xB3', '\xCD', '\xB5', '\xC6'},
  }};
  // Styles count from 1; any other number gives a frame of blanks, which still paints its colours.
  if (style >= 1 && style <= 4) return kStyles[style - 1];
  return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
}

// A negative count gives an empty string; converted to an unsigned size it would ask for a huge
// one.
std::string Run(char piece, int count) { return std::string(std::max(count, 0), piece); }

// Draws through Display with every switch off; row and column 0 continue.
class BoxPainter {
 public:
  explicit BoxPainter(Output& out) : out_(out) {}
  void At(int row, int column, const std::string& text, int fg, int bg) {
    Display(out_, text, DisplayOptions{.fg = fg, .bg = bg, .row = row, .column = column});
  }
  void Continue(const std::string& text, int fg, int bg) { At(0, 0, text, fg, bg); }

  // Rewrites local cells darkened on black at (row, column), as a shadow.
  void Shadow(int source_row, int first_column, int last_column, int row, int column) {
    std::string text;
    for (int c = first_column; c <= last_column; ++c) {
      if (c > PcScreen::kColumns || source_row > PcScreen::kRows) continue;
      const Cell& cell = out_.screen.At(source_row, c);
      text += static_cast<char>(cell.ch);
      // The shadow keeps the character and darkens its colour: 15 becomes 7, while 0 to 8 fall
      // below 1 and become 8. One colour serves the whole group, the last cell's.
      shadow_colour_ = (cell.attr & 15) - 8;
      if (shadow_colour_ < 1) shadow_colour_ = 8;
    }
    At(row, column, text, shadow_colour_, 0);
  }

 private:
  Output& out_;
  int shadow_colour_ = 0;  // the last cell's, carried from one group to the next
};

void DrawTopEdge(BoxPainter& paint, const BoxOptions& box, const FramePieces& p,
                 const std::string& title, int width) {
  if (title.empty()) {
    paint.At(box.top, box.left, p.top_left + Run(p.horizontal, width) + p.top_right, box.frame_fg,
             box.frame_bg);
    return;
  }
  const std::string padded = " " + title + " ";
  // With width 19 and the title "Hi", padded is 4 long, spare is 15 and run is 6. The right run
  // takes the odd column and is 7, so 1+6+1+4+1+7+1 makes 21, the width plus two corners.
  const int spare = width - static_cast<int>(padded.size());
  const int run = spare / 2 - 1;
  paint.At(box.top, box.left, p.top_left + Run(p.horizontal, run) + p.title_left, box.frame_fg,
           box.frame_bg);
  paint.At(box.top, 0, padded, box.title_fg, box.title_bg);
  paint.Continue(p.title_right + Run(p.horizontal, run + spare % 2) + p.top_right, box.frame_fg,
                 box.frame_bg);
}

}  // namespace

std::string BoxIt(Output& out, const BoxOptions& box, std::string_view title_in) {
  const FramePieces pieces = PiecesForStyle(box.style);
  const int width = box.right - box.left - 1;
  const bool filled = box.fill_fg != 0 || box.fill_bg != 0;
  std::string title(title_in);
  // Two blanks and two title pieces take four columns, so a longer title is dropped and BoxIt
  // returns an empty string.
  if (static_cast<int>(title.size()) > width - 4) title.clear();

  BoxPainter paint(out);
  DrawTopEdge(paint, box, pieces, title, width);
  const std::string vertical(1, pieces.vertical);
  for (int row = box.top + 1; row <= box.bottom - 1; ++row) {
    paint.At(row, box.left, vertical, box.frame_fg, box.frame_bg);
    if (filled)
      paint.Continue(Run(static_cast<char>(box.fill_char), width), box.fill_fg, box.fill_bg);
    paint.At(row, box.right, vertical, box.frame_fg, box.frame_bg);
    if (box.shadow) paint.Shadow(row, box.right + 1, box.right + 2, row, box.right + 1);
  }
  paint.At(box.bottom, box.left,
           pieces.bottom_left + Run(pieces.horizontal, width) + pieces.bottom_right, box.frame_fg,
           box.frame_bg);
  if (box.shadow) {
    paint.Shadow(box.bottom, box.right + 1, box.right + 2, box.bottom, box.right + 1);
    // Below row 23 lies the status line: a shadow there would be pulled up
    // onto the box's own bottom edge, so it is left out.
    if (box.bottom + 1 <= 23)
      paint.Shadow(box.bottom + 1, box.left + 2, box.right + 2, box.bottom + 1, box.left + 2);
  }
  // Display leaves the local colour at 15 on 0, so the fill colours have to be set last.
  if (filled) out.screen.SetTextColour(box.fill_fg, box.fill_bg);
  return title;
}

}  // namespace vistrels
