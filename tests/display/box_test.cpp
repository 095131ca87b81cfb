/*
 * Checks the box drawing both ways it is seen: cell by cell on the local screen, and as the
 * caller's terminal renders the bytes sent. Every test draws through BoxIt on the fixture's output
 * and then reads cells back as a character and a colour attribute. The game's own box comes first,
 * then shadows at the screen's edges, titles, and boxes without frame, fill or sensible corners.
 * Cells put on the screen beforehand show what a shadow or an unfilled box does to what lies
 * beneath.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/screen_helpers.h"
#include "support/output_fixture.h"
#include "support/pyte_screen.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

// An attribute byte holds the background in its high half and the foreground in its low half: 4
// and 14 give 0x4E.
constexpr uint8_t kYellowOnRed = 0x4E;

class BoxTest : public ::testing::Test {
 protected:
  // The remote call must exist before anything is drawn, since the terminal test renders what was
  // sent to the caller.
  BoxTest() { f.MakeRemoteCall(); }
  // The game's box: rows 3-17, columns 3-77, yellow on red, filled with blanks.
  void DrawGameBox() {
    BoxIt(f.out, {.top = 3,
                  .left = 3,
                  .bottom = 17,
                  .right = 77,
                  .style = 1,
                  .frame_fg = 14,
                  .frame_bg = 4,
                  .fill_fg = 14,
                  .fill_bg = 4,
                  .fill_char = 32,
                  .shadow = false,
                  .title_fg = 14,
                  .title_bg = 4});
  }
  Cell At(int row, int column) const { return f.screen.At(row, column); }
  OutputFixture f;
};

TEST_F(BoxTest, GameBoxOnTheLocalScreenCellByCell) {
  DrawGameBox();
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      Cell expected{' ', 0x07};  // outside the box nothing changes
      const bool top = row == 3, bottom = row == 17, left = column == 3, right = column == 77;
      if (row >= 3 && row <= 17 && column >= 3 && column <= 77) {
        uint8_t ch = ' ';
        // The edges leave out the corners, which the four lines further down set; a cell that
        // matches none of these is the blank fill.
        if ((top || bottom) && !left && !right) ch = 196;
        if (!top && !bottom && (left || right)) ch = 179;
        if (top && left) ch = 218;
        if (top && right) ch = 191;
        if (bottom && left) ch = 192;
        if (bottom && right) ch = 217;
        expected = Cell{ch, kYellowOnRed};
      }
      ASSERT_EQ(At(row, column), expected) << "row " << row << " column " << column;
    }
  }
  EXPECT_EQ(f.screen.TextAttribute(), kYellowOnRed);  // the fill colours stay set
}

TEST_F(BoxTest, GameBoxAsTheCallersTerminalShowsIt) {
  DrawGameBox();
  const testing::TerminalScreen caller = testing::RenderInTerminal(f.TakeSent());
  std::string horizontal;
  // The line character takes several bytes in UTF-8, so it is appended 73 times, the width between
  // columns 3 and 77, instead of using the repeating string constructor.
  for (int i = 0; i < 73; ++i) horizontal += "\u2500";
  EXPECT_EQ(caller.RowText(3), "  \u250c" + horizontal + "\u2510   ");
  EXPECT_EQ(caller.RowText(10), "  \u2502" + std::string(73, ' ') + "\u2502   ");
  EXPECT_EQ(caller.RowText(17), "  \u2514" + horizontal + "\u2518   ");
  EXPECT_EQ(caller.RowText(2), std::string(80, ' '));
  EXPECT_EQ(caller.RowText(18), std::string(80, ' '));
  for (auto [row, column] : {std::pair{3, 3}, {10, 40}, {17, 77}, {4, 4}, {16, 76}}) {
    const testing::TerminalCell cell = caller.At(row, column);
    // Bright yellow reaches the terminal as the dark colour plus bold, and the emulator calls that
    // dark colour brown.
    EXPECT_EQ(cell.fg, "brown") << row << "," << column;
    EXPECT_TRUE(cell.bold) << row << "," << column;
    EXPECT_EQ(cell.bg, "red") << row << "," << column;
  }
  EXPECT_EQ(caller.At(10, 2).bg, "default");
  EXPECT_EQ(caller.At(10, 78).bg, "default");
}

// Column 80 is the one column to the right of this box. Darkening turns a bright colour into its
// dark twin, 0x0F to 0x07, while one that is already dark, 0x02, becomes 0x08.
TEST_F(BoxTest, ShadowAtTheRightEdgeReadsOnlyTheCellsThatExist) {
  f.screen.Put(6, 80, {'a', 0x0F});  // white darkens to light grey
  f.screen.Put(7, 80, {'b', 0x02});  // dark colours become dark grey
  f.screen.Put(8, 80, {'c', 0x0C});  // light red darkens to red
  for (int column = 60; column <= 79; ++column) f.screen.Put(9, column, {'x', 0x0A});
  // Given another colour than the x cells so that the test can tell whose colour the shadow row
  // takes: 0x0A would have darkened to 0x02, not 0x06.
  f.screen.Put(9, 80, {'y', 0x0E});
  BoxIt(f.out, {.top = 5,
                .left = 60,
                .bottom = 8,
                .right = 79,
                .style = 2,
                .frame_fg = 15,
                .frame_bg = 1,
                .shadow = true});
  EXPECT_EQ(At(6, 80), (Cell{'a', 0x07}));
  EXPECT_EQ(At(7, 80), (Cell{'b', 0x08}));
  EXPECT_EQ(At(8, 80), (Cell{'c', 0x04}));
  EXPECT_EQ(At(9, 61), (Cell{'x', 0x0A}));  // the shadow row starts two columns in
  // The whole row takes the colour of the last cell read: yellow darkened to brown.
  for (int column = 62; column <= 79; ++column) EXPECT_EQ(At(9, column), (Cell{'x', 0x06}));
  EXPECT_EQ(At(9, 80), (Cell{'y', 0x06}));
  EXPECT_EQ(At(5, 60), (Cell{201, 0x1F}));
  EXPECT_EQ(At(8, 79), (Cell{188, 0x1F}));
}

// With no column left to its right, the box must keep its own right edge at 0x0E; a shadow drawn
// there would have darkened it.
TEST_F(BoxTest, ShadowOfABoxAtColumn80LeavesTheFrameAlone) {
  BoxIt(f.out, {.top = 2, .left = 70, .bottom = 4, .right = 80, .frame_fg = 14, .shadow = true});
  EXPECT_EQ(At(3, 80), (Cell{179, 0x0E}));
  EXPECT_EQ(At(4, 80), (Cell{217, 0x0E}));
}

TEST_F(BoxTest, ShadowBelowRow23IsLeftOut) {
  BoxIt(f.out, {.top = 20, .left = 10, .bottom = 23, .right = 30, .frame_fg = 14, .shadow = true});
  EXPECT_EQ(At(23, 10), (Cell{192, 0x0E}));
  EXPECT_EQ(At(23, 12), (Cell{196, 0x0E}));  // not overwritten by a shadow of row 24
}

// A title needs four more cells, a frame piece and a blank on each side: 15 + 4 fills the 19, and
// 16 leaves a plain edge. "Hi" takes 6, and of the 13 left over the odd one goes to the right, 6
// before and 7 after.
TEST_F(BoxTest, TitlesThatFitAreCentredAndLongerOnesCleared) {
  // Columns 10-30: inner width 19, so titles of up to 15 characters fit.
  struct Case {
    std::string title;
    std::string top;  // columns 10-30, frame style 1
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNO", "\xDA\xB4 ABCDEFGHIJKLMNO \xC3\xBF"},
      {"ABCDEFGHIJKLMNOP", "\xDA" + std::string(19, '\xC4') + "\xBF"},
      {"", "\xDA" + std::string(19, '\xC4') + "\xBF"},
      {"Hi", "\xDA" + std::string(6, '\xC4') + "\xB4 Hi \xC3" + std::string(7, '\xC4') + "\xBF"},
  };
  for (const Case& c : cases) {
    std::string drawn = BoxIt(f.out,
                              {.top = 2,
                               .left = 10,
                               .bottom = 5,
                               .right = 30,
                               .frame_fg = 14,
                               .title_fg = 15,
                               .title_bg = 1},
                              c.title);
    EXPECT_EQ(f.Row(2).substr(9, 21), c.top) << c.title;
    // BoxIt returns the title it really drew, so one that is too long comes back as an empty
    // string.
    EXPECT_EQ(drawn, c.title.size() > 15 ? "" : c.title);
  }
  // The last box drawn is the one titled "Hi".
  EXPECT_EQ(At(2, 13).attr, 0x0E);          // a frame piece
  // The piece before the title is at column 17, so the title colours run from the blank at 18 to
  // the blank at 21 and the frame resumes at 22.
  EXPECT_EQ(At(2, 18), (Cell{' ', 0x1F}));  // the title with its blanks in the title colours
  EXPECT_EQ(At(2, 19), (Cell{'H', 0x1F}));
  EXPECT_EQ(At(2, 22).attr, 0x0E);
}

// Style 0 still paints the frame cells, as blanks in 0x31, foreground 1 on background 3. No fill
// character is given, so the k inside survives, and the text attribute afterwards is 0x0F, not the
// frame's colours.
TEST_F(BoxTest, StyleZeroDrawsBlanksAndAnUnfilledBoxKeepsItsInside) {
  f.screen.Put(3, 5, {'k', 0x02});
  BoxIt(f.out,
        {.top = 2, .left = 2, .bottom = 4, .right = 8, .style = 0, .frame_fg = 1, .frame_bg = 3});
  EXPECT_EQ(At(2, 2), (Cell{' ', 0x31}));
  EXPECT_EQ(At(3, 8), (Cell{' ', 0x31}));
  EXPECT_EQ(At(3, 5), (Cell{'k', 0x02}));
  EXPECT_EQ(f.screen.TextAttribute(), 0x0F);
}

// Bottom lies above top and right lies left of left. The title is dropped and an empty string
// returned, yet the top left corner is still drawn, in the default 0x0F.
TEST_F(BoxTest, DegenerateBoxDoesNotBreak) {
  EXPECT_EQ(BoxIt(f.out, {.top = 5, .left = 20, .bottom = 4, .right = 10}, "T"), "");
  EXPECT_EQ(At(5, 20), (Cell{218, 0x0F}));
}

}  // namespace
}  // namespace vistrels
