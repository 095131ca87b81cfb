#include "display/error_reporter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/output_fixture.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

TEST(ErrorLogLine, NumbersInPrintForm) {
  const LocalTime when{1996, 3, 1, 10, 0, 2, 0.0};
  struct Case {
    int code, line;
    const char* expected;
  };
  const Case cases[] = {
      {53, 30, "Trevane: ERROR #  53  in Line 30  ON 03-01-1996 AT 10:00:02"},
      {53, 0, "Trevane: ERROR #  53  in Line 0  ON 03-01-1996 AT 10:00:02"},
      {8, 12, "Trevane: ERROR #  8  in Line 12  ON 03-01-1996 AT 10:00:02"},
      {61, -7, "Trevane: ERROR #  61  in Line-7  ON 03-01-1996 AT 10:00:02"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorLogLine({static_cast<ErrorNumber>(c.code), c.line}, when), c.expected);
}

class ReportFailureTest : public ::testing::Test {
 protected:
  ReportFailureTest() {
    f.MakeRemoteCall();
    f.screen.SetWindow(1, 23);
  }
  void Report(int code, int line) {
    ReportFailure(f.out, f.report, {static_cast<ErrorNumber>(code), line});
  }
  OutputFixture f;
};

TEST_F(ReportFailureTest, ShowsTheReportLocallyAndLogs) {
  f.screen.Put(3, 3, {'z', 0x07});
  f.screen.Put(24, 1, {'S', 0x70});
  Report(53, 0);

  EXPECT_EQ(f.screen.At(3, 3).ch, ' ');              // the window was cleared
  EXPECT_EQ(f.screen.At(24, 1), (Cell{'S', 0x70}));  // the status line was not
  EXPECT_EQ(f.screen.Bells(), 1);
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool in_block = row >= 8 && row <= 15 && column >= 20 && column <= 67;
      if (f.screen.At(row, column).ch == '#') {
        EXPECT_TRUE(in_block) << row << "," << column;
        EXPECT_EQ(f.screen.At(row, column).attr, 207);
      }
    }
  }
  EXPECT_EQ(f.screen.At(8, 20), (Cell{'#', 207}));
  const std::string shown = "File not found  Aborting.......";
  EXPECT_EQ(f.Row(20).substr(19, shown.size()), shown);
  EXPECT_EQ(f.screen.At(20, 20).attr, 0x8C);  // blinking light red
  EXPECT_EQ(f.screen.At(20, 36).attr, 0x0F);
  EXPECT_EQ(f.screen.CursorRow(), 21);

  EXPECT_EQ(f.TakeSent(), "");  // nothing goes to the caller
  EXPECT_DOUBLE_EQ(f.clock.Elapsed(), 2.0);
  EXPECT_GE(f.terminal.renders, 1);
  EXPECT_EQ(f.dir.Read("TREVANE.ERR"),
            "Trevane: ERROR #  53  in Line 0  ON 03-01-1996 AT 10:00:02\r\n");
}

TEST_F(ReportFailureTest, UnknownCodeShowsUndefinedErrorButLogsTheNumber) {
  Report(8, -3);
  EXPECT_EQ(f.Row(20).substr(19, 15), "Undefined error");
  EXPECT_EQ(f.dir.Read("TREVANE.ERR"),
            "Trevane: ERROR #  8  in Line-3  ON 03-01-1996 AT 10:00:02\r\n");
}

TEST_F(ReportFailureTest, LocalKeyEndsThePauseEarly) {
  f.terminal.Press("x", 0.5);
  Report(61, 10);
  EXPECT_LT(f.clock.Elapsed(), 1.0);
  EXPECT_NE(f.dir.Read("TREVANE.ERR").find("ERROR #  61  in Line 10 "), std::string::npos);
}

TEST_F(ReportFailureTest, TwoFailuresGiveTwoLinesOlderFirst) {
  Report(53, 30);
  f.clock.Set(11, 15, 40);
  Report(62, 0);
  EXPECT_EQ(f.dir.Read("TREVANE.ERR"),
            "Trevane: ERROR #  53  in Line 30  ON 03-01-1996 AT 10:00:02\r\n"
            "Trevane: ERROR #  62  in Line 0  ON 03-01-1996 AT 11:15:42\r\n");
}

TEST_F(ReportFailureTest, UnwritableLogIsLetGo) {
  ASSERT_EQ(mkdir((f.dir.path() + "/TREVANE.ERR").c_str(), 0755), 0);  // a directory in its way
  Report(53, 0);
  EXPECT_EQ(f.Row(20).substr(19, 14), "File not found");
}

}  // namespace
}  // namespace vistrels
