/*
 * Feeds byte strings to a console device and checks the cells and cursor they leave on the PC
 * screen behind it. Each row of the table becomes a named test with its own screen and console,
 * and its writes go to that console one after the other, so half-read sequences and colours carry
 * over. The last test stands apart: it gives the screen a window and text colour of its own and
 * checks that the console uses neither and changes neither.
 */
#include "terminal/console_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistrels {
namespace {

// Rows and columns count from 1. The attribute is a PC colour byte: foreground in the low four
// bits, background in the next three, blink in bit 7.
struct ExpectedCell {
  int row, column;
  uint8_t ch, attr;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. Cells not listed are not checked.
struct ConsoleCase {
  const char* name;
  std::vector<std::string> writes;  // each one Write call
  std::vector<ExpectedCell> cells;
  int cursor_row, cursor_column;
};

// ANSI and PC number red and blue the other way round, so ANSI 31 gives PC 4 and 34 gives PC 1.
// For 1;33;41 the yellow is PC 6 plus 8 for bright, the red background is 4, and the byte is 0x4E;
// blink adds 0x80. A character in column 80 leaves the cursor on 80, since the wrap waits for the
// next character.
const ConsoleCase kCases[] = {
    {"PlainTextInDefaultColour", {"Hi"}, {{1, 1, 'H', 0x07}, {1, 2, 'i', 0x07}}, 1, 3},
    {"PositionWithH", {"\x1b[5;10HX"}, {{5, 10, 'X', 0x07}}, 5, 11},
    {"PositionWithF", {"\x1b[23;80fZ"}, {{23, 80, 'Z', 0x07}}, 23, 80},
    {"PositionDefaultsToOne", {"ab\x1b[HX"}, {{1, 1, 'X', 0x07}, {1, 2, 'b', 0x07}}, 1, 2},
    {"EmptyRowDefaultsToOne", {"\x1b[;7HX"}, {{1, 7, 'X', 0x07}}, 1, 8},
    {"PositionClampedToScreen", {"\x1b[99;99HX"}, {{25, 80, 'X', 0x07}}, 25, 80},
    {"CursorRight", {"A\x1b[3CB"}, {{1, 1, 'A', 0x07}, {1, 5, 'B', 0x07}}, 1, 6},
    {"CursorRightDefaultOne", {"A\x1b[CB"}, {{1, 3, 'B', 0x07}}, 1, 4},
    {"CursorRightStopsAtColumn80", {"\x1b[1;78H\x1b[9CQ"}, {{1, 80, 'Q', 0x07}}, 1, 80},
    {"AnsiRedIsPcRed", {"\x1b[0;31;40mR"}, {{1, 1, 'R', 0x04}}, 1, 2},
    {"AnsiBlueIsPcBlue", {"\x1b[0;34;40mB"}, {{1, 1, 'B', 0x01}}, 1, 2},
    {"AnsiYellowBrightOnRed", {"\x1b[1;33;41mY"}, {{1, 1, 'Y', 0x4E}}, 1, 2},
    {"CyanOnBlueIsPc3On1", {"\x1b[0;36;44mC"}, {{1, 1, 'C', 0x13}}, 1, 2},
    {"BlinkBrightWhiteOnRed", {"\x1b[1;37;41m\x1b[5;37;41m!"}, {{1, 1, '!', 0xCF}}, 1, 2},
    {"ResetIsLightGreyOnBlack", {"\x1b[1;35;42m\x1b[0mr"}, {{1, 1, 'r', 0x07}}, 1, 2},
    {"EmptySgrResets", {"\x1b[1;35;42m\x1b[mr"}, {{1, 1, 'r', 0x07}}, 1, 2},
    {"ColourChangeKeepsBrightness", {"\x1b[1;31m\x1b[32mg"}, {{1, 1, 'g', 0x0A}}, 1, 2},
    {"ClearScreenInCurrentColourAndHome",
     {"xyz\x1b[2;2Hq\x1b[0;37;41m\x1b[2J"},
     {{1, 1, ' ', 0x47}, {2, 2, ' ', 0x47}, {25, 80, ' ', 0x47}},
     1,
     1},
    {"ClearToEndOfLine",
     {"abcdef\x1b[1;3H\x1b[0;30;46m\x1b[K"},
     {{1, 2, 'b', 0x07}, {1, 3, ' ', 0x30}, {1, 80, ' ', 0x30}, {2, 1, ' ', 0x07}},
     1,
     3},
    {"ClearToEndOfLineWithZero",
     {"abc\x1b[1;2H\x1b[0K"},
     {{1, 1, 'a', 0x07}, {1, 2, ' ', 0x07}},
     1,
     2},
    {"HighBytesAreGlyphs",
     {"\x9b\xc4\xdb"},
     {{1, 1, 0x9B, 0x07}, {1, 2, 0xC4, 0x07}, {1, 3, 0xDB, 0x07}},
     1,
     4},
    {"UnknownSequenceSwallowed",
     {"a\x1b[6nb\x1b[?25lc"},
     {{1, 1, 'a', 0x07}, {1, 2, 'b', 0x07}, {1, 3, 'c', 0x07}},
     1,
     4},
    {"UnknownTwoByteEscapeSwallowed",
     {"a\x1b"
      "7b"},
     {{1, 1, 'a', 0x07}, {1, 2, 'b', 0x07}},
     1,
     3},
    {"SplitAfterEscape", {"\x1b", "[3;4HX"}, {{3, 4, 'X', 0x07}}, 3, 5},
    {"SplitInsideNumber", {"\x1b[1", "2;1", "5HX"}, {{12, 15, 'X', 0x07}}, 12, 16},
    {"SplitBeforeFinal", {"\x1b[0;31;40", "mR"}, {{1, 1, 'R', 0x04}}, 1, 2},
    {"ColourLastsAcrossWrites", {"\x1b[1;32;40m", "G"}, {{1, 1, 'G', 0x0A}}, 1, 2},
    {"TooManyParametersCapped",
     {"\x1b[1;2;2;2;2;2;2;2;2;2;2;2;2;2;2;2;31;44mq"},
     {{1, 1, 'q', 0x0F}},  // the 17th and 18th are dropped
     1,
     2},
    {"HugeParameterDoesNotOverflow", {"\x1b[99999999999;2HX"}, {{25, 2, 'X', 0x07}}, 25, 3},
    {"ControlByteEndsBrokenSequence", {"\x1b[3\rA"}, {{1, 1, 'A', 0x07}}, 1, 2},
    {"CrLfMovesToNextLine", {"ab\r\ncd"}, {{2, 1, 'c', 0x07}, {2, 2, 'd', 0x07}}, 2, 3},
};

class ConsoleDeviceTable : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleDeviceTable, BytesGiveCellsAndCursor) {
  const ConsoleCase& c = GetParam();
  PcScreen screen;
  ConsoleDevice console(screen);
  for (const std::string& bytes : c.writes) console.Write(bytes);
  for (const ExpectedCell& cell : c.cells) {
    // The parentheses around Cell{...} are needed: the macro would otherwise take the comma inside
    // the braces as one between its arguments.
    EXPECT_EQ(screen.At(cell.row, cell.column), (Cell{cell.ch, cell.attr}))
        << "row " << cell.row << " column " << cell.column;
  }
  EXPECT_EQ(screen.CursorRow(), c.cursor_row);
  EXPECT_EQ(screen.CursorColumn(), c.cursor_column);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleDeviceTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleDevice, LeavesTheProgramsWindowAndColourAlone) {
  PcScreen screen;
  // This cell lies just below the window set next, so a line end that scrolled or cleared row 24
  // would show here.
  screen.Put(24, 1, Cell{'S', 0x70});
  screen.SetWindow(1, 23);
  screen.SetTextColour(15, 0);
  ConsoleDevice console(screen);
  // A line end on row 23 goes to row 24 as on the PC, without scrolling the window.
  console.Write("\x1b[23;1H\x1b[0;32;40mtop\r\n");
  EXPECT_EQ(screen.At(23, 1), (Cell{'t', 0x02}));
  EXPECT_EQ(screen.At(24, 1), (Cell{'S', 0x70}));
  EXPECT_EQ(screen.CursorRow(), 24);
  EXPECT_EQ(screen.WindowTop(), 1);
  EXPECT_EQ(screen.WindowBottom(), 23);
  // The screen still has 15 on 0, while the console's own attribute is green on black from its
  // 0;32;40.
  EXPECT_EQ(screen.TextAttribute(), 0x0F);
  EXPECT_EQ(console.Attribute(), 0x02);
}

}  // namespace
}  // namespace vistrels
