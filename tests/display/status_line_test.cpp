/*
 * Checks the two status rows, 24 and 25, below the program's text window. Drawing first counts the
 * minutes on and the time left from the clock and the caller's record and keeps them in the live
 * state, then paints the rows unless the local display is hidden. Afterwards the window, text
 * colour and cursor must be back as the program expects them. A toggle switches between the call
 * page and a key help page, whose layout depends on the drop file format. The tests compare whole
 * rows, so stray or leftover characters show up.
 */
#include "display/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "support/output_fixture.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

// 0x70 is black on light grey and 0x4E is yellow on red.
constexpr uint8_t kStatus = 0x70, kNode = 0x4E;

// An 80-column row of blanks with texts placed at 1-based columns.
class ExpectedRow {
 public:
  ExpectedRow& At(int column, const std::string& text) {
    row_.replace(column - 1, text.size(), text);
    return *this;
  }
  const std::string& str() const { return row_; }

 private:
  std::string row_ = std::string(80, ' ');
};

class StatusLineTest : public ::testing::Test {
 protected:
  StatusLineTest() {
    f.MakeRemoteCall();  // node 1, 2400 baud, John Smith, 60 minutes, DOOR.SYS
    f.identity = {"Vistrels", "Wexlan", " v1.4"};
    CallerRecord& c = f.caller;
    // Minutes are counted from midnight: 600 is 10:00, so no door time is used yet, and a logon at
    // 590 gives 10 minutes on.
    c.door_start_minute = 600;  // the clock shows 10:00:00
    c.logon_minute = 590;
    c.logon_time = "09:50";
    c.last_call_date = "02-28-96";
    f.live.security_level = 100;
    c.times_on = 5;
    c.uploads = 3;
    c.downloads = 7;
    // A position away from the top left corner shows that the cursor is put back from the stored
    // one.
    f.out.display.row = 7;
    f.out.display.column = 12;
  }
  OutputFixture f;
};

TEST_F(StatusLineTest, NormalPageLayout) {
  DrawStatusLine(f.out);
  EXPECT_EQ(f.Row(24), ExpectedRow()
                           .At(1, "1 (2400) John Smith")
                           .At(33, "Vistrels v1.4")
                           .At(71, " 10")
                           .At(75, "09:50")
                           .str());
  EXPECT_EQ(f.Row(25), ExpectedRow()
                           .At(1, "G (02-28-96)")
                           .At(15, "Sec(0)=100")
                           .At(27, "Times On= 5   Up:Dn=3:7")
                           .At(60, "HOME=Help")
                           .At(71, " 60")
                           .At(75, "10:00")
                           .str());
  // The node number's colour covers two cells even when the number has one digit.
  EXPECT_EQ(f.screen.At(24, 1).attr, kNode);
  EXPECT_EQ(f.screen.At(24, 2).attr, kNode);
  for (int column = 3; column <= 80; ++column) EXPECT_EQ(f.screen.At(24, column).attr, kStatus);
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(f.screen.At(25, column).attr, kStatus);
}

TEST_F(StatusLineTest, LeavesTheWindowColourAndCursorForTheProgram) {
  DrawStatusLine(f.out);
  EXPECT_EQ(f.screen.WindowTop(), 1);
  EXPECT_EQ(f.screen.WindowBottom(), 23);
  EXPECT_EQ(f.screen.TextAttribute(), 0x0F);
  EXPECT_EQ(f.screen.CursorRow(), 7);
  EXPECT_EQ(f.screen.CursorColumn(), 12);
  EXPECT_TRUE(f.screen.CursorVisible());
  EXPECT_EQ(f.out.display.status_page, StatusPage::kCall);
}

TEST_F(StatusLineTest, TimeCountersAcrossMidnightAndLimits) {
  struct Case {
    int hour, minute;
    int start, logon, allowed, adjustment;
    int minutes_on, time_left;
  };
  // Time left is allowed minus minutes in the door minus the adjustment, and at least 0, so a
  // negative adjustment adds time. In the first case 0:10 is minute 10; adding a day's 1440 gives
  // 1450, which is 20 after the start and 30 after the logon, and 30 - 20 + 5 leaves 15.
  const Case cases[] = {
      {0, 10, 1430, 1420, 30, -5, 30, 15},  // 20 minutes in the door, 5 given
      {0, 3, 1438, 1438, 10, 0, 5, 5},      // started 23:58
      {0, 5, 1435, 1430, 60, 0, 15, 50},    // logon 23:50, start 23:55
      {10, 40, 600, 600, 30, -5, 40, 0},    // 40 minutes in the door: never negative
      {10, 7, 600, 600, 3, 0, 7, 0},
  };
  for (const Case& c : cases) {
    f.clock.Set(c.hour, c.minute, 0);
    CallerRecord& caller = f.caller;
    caller.door_start_minute = static_cast<int16_t>(c.start);
    caller.logon_minute = static_cast<int16_t>(c.logon);
    caller.time_allowed = static_cast<int16_t>(c.allowed);
    f.live.time_adjustment = static_cast<int16_t>(c.adjustment);
    DrawStatusLine(f.out);
    EXPECT_EQ(f.live.last_counted.minutes_on, c.minutes_on) << c.hour << ":" << c.minute;
    EXPECT_EQ(f.live.last_counted.time_left, c.time_left) << c.hour << ":" << c.minute;
  }
}

TEST_F(StatusLineTest, HiddenDisplayStillCountsButDrawsNothing) {
  f.live.local_display = false;
  f.clock.Set(10, 30, 0);
  const PcScreen before = f.screen;
  DrawStatusLine(f.out);
  // The counts must stay current while nothing is drawn: at 10:30 that is 630 - 590 = 40 on and 60
  // - 30 left.
  EXPECT_EQ(f.live.last_counted.minutes_on, 40);
  EXPECT_EQ(f.live.last_counted.time_left, 30);
  EXPECT_EQ(f.screen, before);
}

TEST_F(StatusLineTest, FourDigitMinutesStartOneColumnEarlier) {
  // 600 - 1040 is negative, so a day is added: 1000.
  f.caller.logon_minute = 1040;  // 1000 minutes on
  f.caller.time_allowed = 999;
  DrawStatusLine(f.out);
  // The last digit stays in column 73, so a fourth digit goes to column 70. Returning to three
  // digits below must leave that column blank again.
  EXPECT_EQ(f.Row(24).substr(68, 6), " 1000 ");
  EXPECT_EQ(f.Row(25).substr(68, 6), "  999 ");
  f.caller.logon_minute = 1041;  // 999 minutes on
  f.caller.time_allowed = 1000;
  DrawStatusLine(f.out);
  EXPECT_EQ(f.Row(24).substr(68, 6), "  999 ");
  EXPECT_EQ(f.Row(25).substr(68, 6), " 1000 ");
}

TEST_F(StatusLineTest, TimesOnFormats) {
  struct Case {
    int times_on;
    const char* shown;  // from column 27
  };
  // One digit gets a space on both sides, two or more get none, and thousands are separated by
  // commas. Zero comes after the longest number, so leftovers from it would show.
  const Case cases[] = {{5, "Times On= 5   Up:Dn=3:7"},        {42, "Times On=42  Up:Dn=3:7"},
                        {123, "Times On=123  Up:Dn=3:7"},      {1234, "Times On=1,234  Up:Dn=3:7"},
                        {12345, "Times On=12,345  Up:Dn=3:7"}, {0, "Times On= 0   Up:Dn=3:7"}};
  for (const Case& c : cases) {
    f.caller.times_on = static_cast<int16_t>(c.times_on);
    DrawStatusLine(f.out);
    const std::string shown = c.shown;
    EXPECT_EQ(f.Row(25).substr(26, shown.size() + 1), shown + " ") << c.times_on;
  }
}

TEST_F(StatusLineTest, NodeNumberTakesTwoColumns) {
  f.caller.node_number = 3;
  DrawStatusLine(f.out);
  EXPECT_EQ(f.Row(24).substr(0, 4), "3 (2");
  EXPECT_EQ(f.screen.At(24, 2), (Cell{' ', kNode}));
  EXPECT_EQ(f.screen.At(24, 3), (Cell{'(', kStatus}));
  // The second digit takes the cell that was blank for node 3, so the bracket stays in column 3.
  f.caller.node_number = 12;
  DrawStatusLine(f.out);
  EXPECT_EQ(f.Row(24).substr(0, 4), "12(2");
  EXPECT_EQ(f.screen.At(24, 2), (Cell{'2', kNode}));
}

TEST_F(StatusLineTest, ErrorCorrectionAndPcboardSysopFlag) {
  f.caller.error_correction = 1;
  f.caller.drop_file_format = kPcboardSys;
  f.live.pcboard_sysop_flag = "X";
  DrawStatusLine(f.out);
  EXPECT_EQ(f.Row(24).substr(0, 10), "1 (2400E) ");
  // 0xF0 is the status colour with the blink bit. The flag uses column 74 alone, and the logon
  // time still starts in column 75.
  EXPECT_EQ(f.screen.At(24, 74), (Cell{'X', 0xF0}));
  EXPECT_EQ(f.screen.At(24, 75), (Cell{'0', kStatus}));
}

TEST_F(StatusLineTest, LongUserNamesPushTheTitleAndAreClipped) {
  f.caller.user_name = std::string(40, 'n');  // ends in column 49
  DrawStatusLine(f.out);
  // The title normally starts in column 33. A name ending in column 49 moves it to 52, after two
  // blanks.
  EXPECT_EQ(f.Row(24).substr(48, 17), "n  Vistrels v1.4 ");

  f.caller.user_name = std::string(120, 'n');
  DrawStatusLine(f.out);
  // The name is cut at column 80 instead of running on into row 25. The minutes and logon time are
  // written over it afterwards, which leaves its letters in columns 74 and 80.
  EXPECT_EQ(f.Row(24), ExpectedRow()
                           .At(1, "1 (2400) " + std::string(71, 'n'))
                           .At(71, " 10n09:50")  // column 74 is only drawn for PCBoard
                           .str());
  EXPECT_EQ(f.Row(25).substr(0, 12), "G (02-28-96)");
  EXPECT_EQ(f.screen.WindowBottom(), 23);
}

TEST_F(StatusLineTest, HelpPageForOtherFormats) {
  f.live.printer = true;
  f.live.caller_alarm = true;
  ToggleStatusHelp(f.out);
  EXPECT_EQ(f.out.display.status_page, StatusPage::kHelp);
  // Codes 0x18 to 0x1b are the up, down, right and left arrows of the PC character set. As screen
  // cells they are drawn and not obeyed, even 0x1b, which a terminal would take as escape.
  const std::string keys =
      "1  \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = Subtract Level ";
  ASSERT_EQ(keys.size(), 79u);
  EXPECT_EQ(f.Row(24), keys + " ");
  EXPECT_EQ(f.Row(25),
            "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[Y]  F8=Dump  F9=Display  F10=Chat ");
  EXPECT_EQ(f.screen.At(24, 1).attr, kNode);
  EXPECT_EQ(f.screen.At(24, 40).attr, kStatus);
  EXPECT_EQ(f.screen.WindowBottom(), 23);
  EXPECT_EQ(f.screen.CursorRow(), 7);

  ToggleStatusHelp(f.out);  // and back to the normal page
  EXPECT_EQ(f.out.display.status_page, StatusPage::kCall);
  EXPECT_EQ(f.Row(24).substr(0, 19), "1 (2400) John Smith");
}

TEST_F(StatusLineTest, HelpPageForPcboardFormats) {
  // This format gets the same help page as the PCBoard one, with the node and program keys.
  f.caller.drop_file_format = kUsersSys;
  f.live.page_bell = true;
  ToggleStatusHelp(f.out);
  const std::string keys =
      "1 ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level-";
  ASSERT_EQ(keys.size(), 79u);
  EXPECT_EQ(f.Row(24), keys + " ");
  // Takes columns 11-25, the printer's state and the page bell's, to show that each letter follows
  // its own flag.
  EXPECT_EQ(f.Row(25).substr(10, 15), "[N]  F4=Page[Y]");
}

TEST_F(StatusLineTest, HelpToggleWithHiddenDisplayOnlyFlips) {
  f.live.local_display = false;
  const PcScreen before = f.screen;
  // The page is remembered though nothing is drawn, so the two toggles end where they began.
  ToggleStatusHelp(f.out);
  EXPECT_EQ(f.out.display.status_page, StatusPage::kHelp);
  EXPECT_EQ(f.screen, before);
  ToggleStatusHelp(f.out);
  EXPECT_EQ(f.out.display.status_page, StatusPage::kCall);
}

}  // namespace
}  // namespace vistrels
