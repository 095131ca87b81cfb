/*
 * Checks the PC screen directly: text written at the cursor, the scrolling window, colour bytes
 * and control bytes.
 */
#include "terminal/pc_screen.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace vistrels {
namespace {

TEST(PcScreen, WritesAtCursorInTextColourAndScrollsOnlyTheWindow) {
  PcScreen screen;
  screen.Put(25, 1, Cell{'S', 0x70});
  screen.SetWindow(1, 23);
  screen.SetTextColour(14, 4);
  screen.MoveCursor(23, 79);
  screen.Write("AB");  // B lands in column 80, the next write wraps and scrolls
  EXPECT_EQ(screen.At(23, 79), (Cell{'A', 0x4E}));
  EXPECT_EQ(screen.At(23, 80), (Cell{'B', 0x4E}));
  screen.Write('C');
  // C wrapped from row 23, the window's last, so the window moved up one row and took B to row 22.
  EXPECT_EQ(screen.At(22, 80).ch, 'B');
  EXPECT_EQ(screen.At(23, 1).ch, 'C');
  EXPECT_EQ(screen.At(25, 1), (Cell{'S', 0x70}));  // status row untouched
}

TEST(PcScreen, BlinkingColourSetsBitSeven) {
  PcScreen screen;
  // Foreground 31 is 15 plus 16, and the 16 means blink: 0x80 | 4 << 4 | 15 = 0xCF.
  screen.SetTextColour(31, 4);
  EXPECT_EQ(screen.TextAttribute(), 0xCF);
}

TEST(PcScreen, ControlBytesActAndGlyphsAbove127AreKept) {
  PcScreen screen;
  // 0x18 is stored as a glyph although it is below 32, while CR, LF and the bell act and leave no
  // cell.
  screen.Write("\xC4\x18\r\n\x07");
  EXPECT_EQ(screen.At(1, 1).ch, 0xC4);
  EXPECT_EQ(screen.At(1, 2).ch, 0x18);
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.Bells(), 1);
}

}  // namespace
}  // namespace vistrels
