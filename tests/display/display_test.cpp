/*
 * Drives the main text output and compares its two results: the bytes sent to the caller and the
 * cells drawn on the local screen. Both come from one call, which also moves the row and column
 * stored in the output state, so later calls continue from there. Turning off ANSI, colour or the
 * local display, or making the call local, changes one side without the other. Clearing the screen
 * and ending lines are checked the same way, including how they treat the status line.
 */
#include "display/display.h"

#include <gtest/gtest.h>

#include <string>

#include "support/output_fixture.h"
#include "support/pyte_screen.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

const std::string E = "\x1b";

class DisplayTest : public ::testing::Test {
 protected:
  // Tests start as a remote call; those that need a local call or a poorer terminal change the
  // flags themselves.
  DisplayTest() { f.MakeRemoteCall(); }
  OutputFixture f;
};

TEST_F(DisplayTest, RowAndColumnAreKeptSetOrClamped) {
  struct Case {
    int current_row, current_column, row, column;
    int expected_row, expected_column;
  };
  // Zero keeps the stored value, and the result is then clamped to rows 1-23 and columns 1-80. So
  // 30 becomes 23, a stored 95 becomes 80, and a stored -4 becomes 1.
  const Case cases[] = {
      {7, 12, 0, 0, 7, 12},  {7, 12, 3, 0, 3, 12}, {7, 12, 0, 40, 7, 40},
      {7, 12, 30, 5, 23, 5}, {7, 95, 0, 0, 7, 80}, {-4, -2, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    f.out.display.row = static_cast<int16_t>(c.current_row);
    f.out.display.column = static_cast<int16_t>(c.current_column);
    Display(f.out, "", {.row = c.row, .column = c.column});
    const std::string position =
        std::to_string(c.expected_row) + ";" + std::to_string(c.expected_column) + "f";
    // Empty text still sends the position, the colour prefix and the reset.
    EXPECT_EQ(f.TakeSent(), E + "[" + position + E + "[1;37;40m" + E + "[0m");
    EXPECT_EQ(f.out.display.row, c.expected_row);
    EXPECT_EQ(f.out.display.column, c.expected_column);
  }
}

TEST_F(DisplayTest, CentringUsesThePlainLength) {
  struct Case {
    size_t length;
    int column, expected;
  };
  // The column is (80 - length) / 2 rounded down, but at least 1: 10 gives 35, and 79 gives 0,
  // raised to 1. Text longer than 80 is not centred and uses the given column, or the stored 9
  // when that is 0.
  const Case cases[] = {{10, 5, 35}, {0, 5, 40}, {79, 5, 1}, {80, 5, 1}, {81, 5, 5}, {90, 0, 9}};
  for (const Case& c : cases) {
    // Each Display moves the stored column, so it is set again for the case that keeps it.
    f.out.display.column = 9;
    Display(f.out, std::string(c.length, 'x'), {.row = 2, .column = c.column, .centre = true});
    EXPECT_NE(f.TakeSent().find(E + "[2;" + std::to_string(c.expected) + "f"), std::string::npos)
        << c.length;
  }
  // Markup does not count: "^Ten chars!^" shows 10 characters.
  Display(f.out, "^Ten chars!^", {.row = 2, .centre = true, .markup = true});
  EXPECT_NE(f.TakeSent().find(E + "[2;35f"), std::string::npos);
}

TEST_F(DisplayTest, ColumnStopsAt80WithoutWrapping) {
  // 10 + 78 would be 88, so the stored column stops at 80 and the row stays 4.
  Display(f.out, std::string(78, 'w'), {.row = 4, .column = 10});
  EXPECT_EQ(f.out.display.row, 4);
  EXPECT_EQ(f.out.display.column, 80);
}

TEST_F(DisplayTest, WithoutAnsiTheCallerGetsThePlainCopyOnly) {
  f.live.ansi = false;
  Display(f.out, "He^ll^o", {.fg = 3, .row = 6, .column = 20, .markup = true});
  EXPECT_EQ(f.TakeSent(), "Hello");
  EXPECT_EQ(f.Row(6).substr(19, 6), "Hello ");  // the local screen still places it
}

TEST_F(DisplayTest, WithoutColourTheCallerGetsPositionAndPlainCopy) {
  f.live.colour = false;
  Display(f.out, "He^ll^o", {.fg = 3, .row = 6, .column = 20, .markup = true});
  EXPECT_EQ(f.TakeSent(), E + "[6;20fHello" + E + "[0m");
}

TEST_F(DisplayTest, BellGoesOnlyToTheCallerAfterTheReset) {
  Display(f.out, "Hey", {.fg = 7, .beep = true, .row = 1, .column = 1});
  EXPECT_EQ(f.TakeSent(), E + "[1;1f" + E + "[0;37;40mHey" + E + "[0m\a");
  EXPECT_EQ(f.screen.Bells(), 0);
}

TEST_F(DisplayTest, LocalCallSendsNothingAndHiddenDisplayDrawsNothing) {
  f.caller.local_flag = true;
  Display(f.out, "local", {.row = 2, .column = 1});
  EXPECT_EQ(f.TakeSent(), "");
  EXPECT_EQ(f.Row(2).substr(0, 5), "local");

  f.caller.local_flag = false;
  f.live.local_display = false;
  Display(f.out, "remote", {.row = 3, .column = 1});
  EXPECT_NE(f.TakeSent(), "");
  EXPECT_EQ(f.Row(3).substr(0, 6), std::string(6, ' '));
}

TEST_F(DisplayTest, LeavesTheLocalTextColourWhiteOnBlack) {
  // Starts from another colour, so that 0x0F can only come from Display.
  f.screen.SetTextColour(1, 2);
  Display(f.out, "x", {.fg = 4});
  EXPECT_EQ(f.screen.TextAttribute(), 0x0F);
}

TEST_F(DisplayTest, CallerAndLocalScreenShowTheSameCells) {
  Display(f.out, "Press (%}ENTER}) to ^Continue^",
          {.fg = 10, .bg = 1, .row = 12, .centre = true, .markup = true});
  // The sent bytes are replayed in a terminal, so the comparison is of what the caller sees and
  // not of escape codes.
  const testing::TerminalScreen caller = testing::RenderInTerminal(f.TakeSent());
  EXPECT_EQ(caller.RowText(12).substr(0, 60), f.Row(12).substr(0, 60));
  EXPECT_EQ(f.Row(12).substr(25, 27), " Press (ENTER) to Continue ");  // 25 characters from 27
  EXPECT_EQ(f.screen.At(12, 27).attr, 0x1A);                           // light green on blue
  EXPECT_EQ(f.screen.At(12, 34).attr, 0x9F);                           // blinking white
  EXPECT_EQ(f.screen.At(12, 44).attr, 0x1C);                           // light red
  EXPECT_EQ(caller.At(12, 44).fg, "red");
  EXPECT_TRUE(caller.At(12, 44).bold);
}

TEST_F(DisplayTest, ClearScreenReducesTheBackground) {
  struct Case {
    int background, reduced;
    uint8_t attr;
  };
  // The background is reduced modulo 8: 12 gives 4, 40 gives 0, 27 gives 3. The attribute is that
  // value in the high digit with white, F, in the low one.
  const Case cases[] = {{12, 4, 0x4F}, {40, 0, 0x0F}, {3, 3, 0x3F}, {17, 1, 0x1F}, {27, 3, 0x3F}};
  for (const Case& c : cases) {
    f.out.display.row = 9;
    EXPECT_EQ(ClearScreen(f.out, c.background), c.reduced);
    // The string maps PC colour numbers to ANSI digits, which order red and blue differently: 4
    // becomes 1, 1 becomes 4, 3 becomes 6.
    const std::string prefix =
        c.reduced == 0 ? "[1;37;40m" : "[1;37;4" + std::string(1, "0426153"[c.reduced]) + "m";
    EXPECT_EQ(f.TakeSent(), E + prefix + E + "[2J");
    EXPECT_EQ(f.screen.At(10, 40), (Cell{' ', c.attr}));
    EXPECT_EQ(f.out.display.row, 1);
    EXPECT_EQ(f.out.display.column, 1);
    EXPECT_EQ(f.screen.At(24, 1).attr, 0x4E);  // the status line is drawn again
  }
}

TEST_F(DisplayTest, ClearScreenSendsFormFeedWithoutAnsi) {
  f.live.ansi = false;
  ClearScreen(f.out);
  EXPECT_EQ(f.TakeSent(), "\f");
}

TEST_F(DisplayTest, NewLinesEndLinesAndKeepTheRowInTheWindow) {
  f.out.display.row = 21;
  f.out.display.column = 30;
  NewLines(f.out, 2);
  EXPECT_EQ(f.TakeSent(), "\r\n\r\n");
  EXPECT_EQ(f.out.display.row, 23);
  EXPECT_EQ(f.out.display.column, 1);
  NewLines(f.out, 1);  // past row 23 the caller gets one line end more
  EXPECT_EQ(f.TakeSent(), "\r\n\r\n");
  EXPECT_EQ(f.out.display.row, 23);

  // With this flag set the extra line end at the bottom row is left out, so one requested line
  // sends one.
  f.out.display.lone_cr_input = true;
  NewLines(f.out, 1);
  EXPECT_EQ(f.TakeSent(), "\r\n");
}

TEST_F(DisplayTest, NewLinesWithNoCountChangesNothing) {
  f.out.display.row = 5;
  f.out.display.column = 30;
  NewLines(f.out, 0);
  NewLines(f.out, -2);
  EXPECT_EQ(f.TakeSent(), "");
  EXPECT_EQ(f.out.display.row, 5);
  EXPECT_EQ(f.out.display.column, 30);
}

TEST_F(DisplayTest, NewLinesScrollOnlyTheLocalTextWindow) {
  ClearScreen(f.out);  // draws the status line, window 1-23
  Display(f.out, "top", {.row = 1, .column = 1});
  // Ending the line on row 23 scrolls rows 1-23 up by one: "bottom" lands on row 22 and "top"
  // leaves row 1, while row 24 stays.
  Display(f.out, "bottom", {.row = 23, .column = 1, .newline = true});
  EXPECT_EQ(f.Row(22).substr(0, 6), "bottom");
  EXPECT_EQ(f.Row(23), std::string(80, ' '));
  EXPECT_EQ(f.screen.At(24, 1).attr, 0x4E);
  EXPECT_NE(f.Row(1).substr(0, 3), "top");
}

TEST_F(DisplayTest, NewlineOptionEndsTheLine) {
  Display(f.out, "x", {.row = 4, .column = 5, .newline = true});
  EXPECT_EQ(f.out.display.row, 5);
  EXPECT_EQ(f.out.display.column, 1);
  // The position takes six characters, so the seventh is the escape that opens the colour prefix.
  EXPECT_EQ(f.TakeSent().substr(0, 7), E + "[4;5f" + E);
}

}  // namespace
}  // namespace vistrels
