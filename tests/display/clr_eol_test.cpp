/*
 * Checks clearing to the end of a row, on the caller's side as exact bytes and on the local PC
 * screen as cells. A call must leave both cursors and the stored position where the clearing
 * began. Calls outside the text area, and calls made locally, must send nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/screen_helpers.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

const std::string E = "\x1b";

TEST(ClrEol, ClearsTheRestOfTheLineOnBothScreens) {
  OutputFixture f;
  f.MakeRemoteCall();
  f.screen.SetWindow(1, 23);
  for (int row : {5, 6})
    for (int column = 1; column <= 80; ++column) f.screen.Put(row, column, {'x', 0x02});
  ClrEol(f.out, 5, 10, 4);
  const std::string move = E + "[5;10f" + E + "[0;30;40m" + E + "[0m";
  // Background 4 turns into ANSI digit 1 in the bytes but stays 4 in the attribute, 0x4F.
  EXPECT_EQ(f.TakeSent(), move + E + "[1;37;41m" + E + "[0K" + move);
  EXPECT_EQ(f.screen.At(5, 9), (Cell{'x', 0x02}));
  for (int column = 10; column <= 80; ++column)
    EXPECT_EQ(f.screen.At(5, column), (Cell{' ', 0x4F}));
  EXPECT_EQ(f.screen.At(6, 1), (Cell{'x', 0x02}));
  EXPECT_EQ(f.screen.CursorRow(), 5);
  EXPECT_EQ(f.screen.CursorColumn(), 10);
  EXPECT_EQ(f.out.display.row, 5);
  EXPECT_EQ(f.out.display.column, 10);
}

TEST(ClrEol, OnTheLastTextRowNothingScrolls) {
  OutputFixture f;
  f.MakeRemoteCall();
  f.screen.SetWindow(1, 23);
  // A marker on row 22 would move up to row 21 if filling row 23 through column 80 scrolled the
  // window.
  f.screen.Put(22, 1, {'k', 0x07});
  ClrEol(f.out, 23, 1, 0);
  EXPECT_EQ(f.screen.At(22, 1).ch, 'k');
}

TEST(ClrEol, PositionsOutsideTheTextAreaDoNothing) {
  OutputFixture f;
  f.MakeRemoteCall();
  const PcScreen before = f.screen;
  // Row 24 is just below the text window. Zero is rejected here, though Display reads it as "keep
  // the current value".
  for (auto [row, column] : {std::pair{24, 1}, {0, 5}, {5, 0}, {5, 81}}) {
    ClrEol(f.out, row, column, 1);
    EXPECT_EQ(f.TakeSent(), "");
    EXPECT_EQ(f.screen, before);
  }
}

TEST(ClrEol, LocalCallClearsOnlyTheLocalScreen) {
  OutputFixture f;
  testing::MakeLocalCaller(f.caller, f.live);
  f.screen.Put(3, 70, {'x', 0x02});
  ClrEol(f.out, 3, 60, 1);
  EXPECT_EQ(f.TakeSent(), "");
  EXPECT_EQ(f.screen.At(3, 70), (Cell{' ', 0x1F}));
}

}  // namespace
}  // namespace vistrels
