/*
 * Checks the helpers that work on the local PC screen: copying its cells, drawing large letters,
 * blanking the previous cell, and packing colours into attribute bytes. They read or change the 25
 * by 80 cells of the fixture's screen, and the tests look at the cells and the cursor afterwards.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/block_font.h"
#include "display/screen_helpers.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

TEST(SaveScreen, CopiesEveryCellRowByRow) {
  OutputFixture f;
  f.screen.Put(1, 1, {'A', 0x1E});
  f.screen.Put(2, 1, {0xDB, 0xCF});
  f.screen.Put(25, 80, {'z', 0x70});
  const SavedScreen saved = SaveScreen(f.out);
  // Each word has the attribute in its high byte and the character in its low one, so 'A' (0x41)
  // in 0x1E is 0x1E41. The index is (row - 1) * 80 + column - 1: row 2, column 1 is 80.
  EXPECT_EQ(saved[0], 0x1E41);
  EXPECT_EQ(saved[80], 0xCFDB);
  EXPECT_EQ(saved[1999], 0x707A);
  EXPECT_EQ(saved[1], 0x0720);
}

TEST(DrawBigText, ErrorLettersFillTheirBlockOnly) {
  OutputFixture f;
  const PcScreen before = f.screen;
  DrawBigText(f.out, "ERROR!", "#", 8, 20, 207);
  std::set<int> rows_used, letters_used;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = f.screen.At(row, column);
      if (cell == before.At(row, column)) continue;
      ASSERT_EQ(cell, (Cell{'#', 207})) << row << "," << column;
      ASSERT_TRUE(row >= 8 && row <= 15 && column >= 20 && column <= 67) << row << "," << column;
      rows_used.insert(row);
      // Letters are 8 columns wide, so column 59 belongs to letter 4 and column 60 to letter 5.
      letters_used.insert((column - 20) / 8);
    }
  }
  EXPECT_EQ(letters_used, (std::set<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(*rows_used.begin(), 8);
  EXPECT_EQ(f.screen.At(8, 20).ch, '#');  // the E starts in the block's first cell
  // The cursor rests on the last pixel written: the bottom of the "!".
  EXPECT_EQ(f.screen.At(f.screen.CursorRow(), f.screen.CursorColumn()), (Cell{'#', 207}));
  EXPECT_GE(f.screen.CursorColumn(), 60);
}

TEST(DrawBigText, EmptyFillUsesTheFullBlockAndEmptyTextDrawsNothing) {
  OutputFixture f;
  const PcScreen before = f.screen;
  DrawBigText(f.out, "", "#", 1, 1, 0x0F);
  EXPECT_EQ(f.screen, before);
  DrawBigText(f.out, "I", "", 1, 1, 0x0F);
  EXPECT_EQ(f.screen.At(1, 3), (Cell{219, 0x0F}));
}

TEST(BlockFont, EveryPrintableCharacterHasItsOwnGlyph) {
  std::set<Glyph> seen;
  // Starts at 33 because the space, 32, has an empty glyph, as do control codes and codes above
  // 126.
  for (int c = 33; c <= 126; ++c) {
    const Glyph& glyph = BlockGlyph(static_cast<uint8_t>(c));
    EXPECT_NE(glyph, Glyph{}) << static_cast<char>(c);
    EXPECT_TRUE(seen.insert(glyph).second) << "duplicate glyph for " << static_cast<char>(c);
  }
  EXPECT_EQ(BlockGlyph(' '), Glyph{});
  EXPECT_EQ(BlockGlyph(7), Glyph{});
  EXPECT_EQ(BlockGlyph(200), Glyph{});
}

TEST(LocalBackspace, BlanksTheCellBeforeTheCursor) {
  struct Case {
    int row, column, blanked_row, blanked_column;
  };
  // From column 1 it steps back to column 80 of the row above. At the top left corner there is
  // nowhere to go, so that cell itself is blanked.
  const Case cases[] = {{3, 10, 3, 9}, {5, 1, 4, 80}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    OutputFixture f;
    f.screen.Put(c.blanked_row, c.blanked_column, {'q', 0x1E});
    f.screen.MoveCursor(c.row, c.column);
    auto [row, column] = LocalBackspace(f.out);
    EXPECT_EQ(row, c.blanked_row);
    EXPECT_EQ(column, c.blanked_column);
    EXPECT_EQ(f.screen.At(row, column), (Cell{' ', 0x1E}));  // the cell keeps its colour
  }
}

TEST(Attributes, MakeAndSplitAreInverse) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  // Foregrounds 16-31 mean blinking: 31 is 15 plus blink, and on background 4 that makes 15 + 64 +
  // 128 = 207.
  const Case cases[] = {{31, 4, 207}, {15, 0, 0x0F}, {0, 7, 0x70}, {16, 7, 0xF0}, {14, 4, 0x4E}};
  for (const Case& c : cases) {
    EXPECT_EQ(MakeAttribute(c.fg, c.bg), c.attr);
    TextColour colour = SplitAttribute(c.attr);
    EXPECT_EQ(colour.foreground, c.fg);
    EXPECT_EQ(colour.background, c.bg);
  }
}

}  // namespace
}  // namespace vistrels
