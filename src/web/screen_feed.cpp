// The caller's view of the sysop screen and the messages that keep a page's
// cells equal to it.
#include "web/screen_feed.h"

#include <string>

#include "web/web_text.h"

namespace vistrels {
namespace {

// Copies the sysop screen with its status rows blanked and a name masked, and turns one screen
// after another into JSON messages of changed cells. A feed remembers the screen it last put in a
// message and compares the next one with it, so each message has to reach the page, in order. Rows
// and columns count from 1.
constexpr int kLastCallerRow = 23;
constexpr uint8_t kBlankAttribute = 0x07;

std::string RowText(const PcScreen& screen, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column)
    text += static_cast<char>(screen.At(row, column).ch);
  return text;
}

// Three cells "abc" in attribute 7 from column 10 of row 3 give [3,10,"abc",[7,7,7]].
std::string Run(const PcScreen& screen, int row, int first, int last) {
  std::string run = "[" + std::to_string(row) + "," + std::to_string(first) + "," +
                    JsonString(PcGlyphsToUtf8(RowText(screen, row, first, last))) + ",[";
  for (int column = first; column <= last; ++column) {
    if (column > first) run += ',';
    run += std::to_string(screen.At(row, column).attr);
  }
  return run + "]]";
}

bool SameCursor(const PcScreen& a, const PcScreen& b) {
  return a.CursorRow() == b.CursorRow() && a.CursorColumn() == b.CursorColumn() &&
         a.CursorVisible() == b.CursorVisible();
}

}  // namespace

PcScreen CallerView(const PcScreen& sysop_screen, std::string_view hidden_name) {
  PcScreen view = sysop_screen;
  for (int row = 1; row <= PcScreen::kRows; ++row) {
    if (row > kLastCallerRow) {
      for (int column = 1; column <= PcScreen::kColumns; ++column)
        view.Put(row, column, {' ', kBlankAttribute});
      continue;
    }
    // The masked row is read back by column, so MaskName has to keep its length, one byte per
    // cell. Attributes stay as they were.
    std::string masked = MaskName(RowText(view, row, 1, PcScreen::kColumns), hidden_name);
    for (int column = 1; column <= PcScreen::kColumns; ++column)
      view.Put(row, column, {static_cast<uint8_t>(masked[column - 1]), view.At(row, column).attr});
  }
  return view;
}

std::string ScreenFeed::Next(const PcScreen& screen) {
  std::string runs;
  for (int row = 1; row <= PcScreen::kRows; ++row) {
    // Columns start at 1, so first == 0 means an unchanged row. Changes at columns 5 and 9 make
    // one run from 5 to 9, with the equal cells between them.
    int first = 0, last = 0;
    for (int column = 1; column <= PcScreen::kColumns; ++column) {
      if (started_ && sent_.At(row, column) == screen.At(row, column)) continue;
      if (first == 0) first = column;
      last = column;
    }
    if (first == 0) continue;
    if (!runs.empty()) runs += ',';
    runs += Run(screen, row, first, last);
  }
  // A cursor move alone still makes a message, with empty runs.
  if (started_ && runs.empty() && SameCursor(sent_, screen)) return "";
  started_ = true;
  sent_ = screen;
  return "\"cursor\":[" + std::to_string(screen.CursorRow()) + "," +
         std::to_string(screen.CursorColumn()) + "," + (screen.CursorVisible() ? "1" : "0") +
         "],\"runs\":[" + runs + "]";
}

}  // namespace vistrels
