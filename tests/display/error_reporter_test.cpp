/*
 * Checks what happens when the program fails: a large ERROR! and a message on the local screen, a
 * short pause, then two lines in the log file. The first log line holds the number, line and time,
 * the second says the same failure in words, and the system log gets those words too. The caller
 * is told only when a start-up stage is set, over the line if it is open and otherwise through a
 * hook. The clock and the keyboard belong to the fixture, so the pause can be measured and cut
 * short.
 */
#include "display/error_reporter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "display/failure_words.h"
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

// Sets the text window to rows 1-23 before each report, so that clearing it can be told apart from
// clearing the whole screen.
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
  // One marker inside the window and one on row 24 show how far the clearing reaches.
  f.screen.Put(3, 3, {'z', 0x07});
  f.screen.Put(24, 1, {'S', 0x70});
  Report(53, 0);

  EXPECT_EQ(f.screen.At(3, 3).ch, ' ');              // the window was cleared
  EXPECT_EQ(f.screen.At(24, 1), (Cell{'S', 0x70}));  // the status line was not
  EXPECT_EQ(f.screen.Bells(), 1);
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Six letters of 8 columns fill 20-67, and the 8 pixel rows fill 8-15.
      const bool in_block = row >= 8 && row <= 15 && column >= 20 && column <= 67;
      if (f.screen.At(row, column).ch == '#') {
        EXPECT_TRUE(in_block) << row << "," << column;
        // 207 is 0xCF: the blink bit 128, background 4 times 16, and foreground 15.
        EXPECT_EQ(f.screen.At(row, column).attr, 207);
      }
    }
  }
  EXPECT_EQ(f.screen.At(8, 20), (Cell{'#', 207}));
  const std::string shown = "File not found  Aborting.......";
  EXPECT_EQ(f.Row(20).substr(19, shown.size()), shown);
  EXPECT_EQ(f.screen.At(20, 20).attr, 0x8C);  // blinking light red
  // "File not found" is 14 characters from column 20, so after two spaces "Aborting" begins in
  // column 36, in plain white.
  EXPECT_EQ(f.screen.At(20, 36).attr, 0x0F);
  EXPECT_EQ(f.screen.CursorRow(), 21);

  EXPECT_EQ(f.TakeSent(), "");  // nothing goes to the caller
  // The pause runs on the fixture's clock. The log line below is stamped 10:00:02, two seconds
  // after the 10:00:00 start, so the time is taken after the pause.
  EXPECT_DOUBLE_EQ(f.clock.Elapsed(), 2.0);
  // The screen has to be rendered at least once, or the report would exist in the cells without
  // being shown.
  EXPECT_GE(f.terminal.renders, 1);
  EXPECT_EQ(f.dir.Read("TREVANE.ERR"),
            "Trevane: ERROR #  53  in Line 0  ON 03-01-1996 AT 10:00:02\r\n"
            "Trevane: File not found (error 53)\r\n");
}

TEST_F(ReportFailureTest, UnknownCodeShowsUndefinedErrorButLogsTheNumber) {
  // Code 8 has no text of its own. Line -3 is not zero, so the words name it, while a zero line is
  // left out of them.
  Report(8, -3);
  EXPECT_EQ(f.Row(20).substr(19, 15), "Undefined error");
  EXPECT_EQ(f.dir.Read("TREVANE.ERR"),
            "Trevane: ERROR #  8  in Line-3  ON 03-01-1996 AT 10:00:02\r\n"
            "Trevane: Undefined error (error 8 at line -3)\r\n");
}

TEST_F(ReportFailureTest, LocalKeyEndsThePauseEarly) {
  // The key arrives half a second into the pause, which must then end well before its two seconds.
  f.terminal.Press("x", 0.5);
  Report(61, 10);
  EXPECT_LT(f.clock.Elapsed(), 1.0);
  EXPECT_NE(f.dir.Read("TREVANE.ERR").find("ERROR #  61  in Line 10 "), std::string::npos);
}

TEST_F(ReportFailureTest, TwoFailuresGiveTwoLinesOlderFirst) {
  Report(53, 30);
  // Set to 11:15:40, the clock reads 11:15:42 after the second pause, as the third log line shows.
  f.clock.Set(11, 15, 40);
  Report(62, 0);
  EXPECT_EQ(f.dir.Read("TREVANE.ERR"),
            "Trevane: ERROR #  53  in Line 30  ON 03-01-1996 AT 10:00:02\r\n"
            "Trevane: File not found (error 53 at line 30)\r\n"
            "Trevane: ERROR #  62  in Line 0  ON 03-01-1996 AT 11:15:42\r\n"
            "Trevane: Input Past End (error 62)\r\n");
}

// The words go to the system log as they go to the error log, with the
// start-up stage's subject; the caller is told at once, before the pause,
// only when the door cannot start: on the line when it is open, else
// through the report's hook.
TEST_F(ReportFailureTest, WordsGoToTheSystemLogAndAFailedStartTellsTheCallerFirst) {
  // Each round builds its own fixture, so the log file, the clock and the hook records start
  // empty.
  for (bool line_open : {true, false}) {
    OutputFixture g;
    g.MakeRemoteCall();
    if (!line_open) g.line.Close();
    std::vector<std::string> system_log;
    std::vector<std::pair<std::string, double>> hooked;
    g.report.system_log = [&](const std::string& text) { system_log.push_back(text); };
    // Records the clock with the text, which makes the order of telling and pausing visible.
    g.report.tell_caller = [&](std::string_view text) {
      hooked.emplace_back(std::string(text), g.clock.Elapsed());
    };
    // The stage's subject is put before the failure's own words, and a set stage is what makes the
    // caller get a message.
    g.report.startup = StartupStage{kExitGameFiles, "score file /bbs/wexlan.usr"};
    ReportFailure(g.out, g.report,
                  {.number = ErrorNumber::kPermissionDenied,
                   .file = "/bbs/wexlan.usr",
                   .action = FileAction::kRead,
                   .system_error = EACCES});
    const std::string words =
        "score file /bbs/wexlan.usr: could not read /bbs/wexlan.usr: Permission denied (error 70)";
    EXPECT_EQ(system_log, std::vector<std::string>{words});
    EXPECT_NE(g.dir.Read("TREVANE.ERR").find("\r\nTrevane: " + words + "\r\n"), std::string::npos);
    const std::string told = std::string(kStartFailedLine) + "\r\n";
    // Exactly one of the two ways is used: with the line open the hook stays silent.
    if (line_open) {
      EXPECT_EQ(g.TakeSent(), told);
      EXPECT_TRUE(hooked.empty());
    } else {
      ASSERT_EQ(hooked.size(), 1u);
      EXPECT_EQ(hooked[0].first, kStartFailedLine);
      EXPECT_DOUBLE_EQ(hooked[0].second, 0.0);  // before the pause
    }

    g.report.startup.reset();  // a failure in the call tells the caller nothing
    ReportFailure(g.out, g.report, {ErrorNumber::kDiskFull});
    EXPECT_EQ(g.TakeSent(), "");
    EXPECT_EQ(hooked.size(), line_open ? 0u : 1u);
    // Without file, system error, line or stage, only the error's own text and number remain.
    EXPECT_EQ(system_log.back(), "Disk Full (error 61)");
  }
}

TEST(FailureWords, SayWhatFailedOnWhichFileAndWhy) {
  struct Case {
    Failure failure;
    const char* subject;
    const char* expected;
  };
  // The words are built as subject, action and file, reason, then number and line. The reason is
  // the system's text when there is a system error, so ENOSPC gives "No space left on device" and
  // not "Disk Full". With a file but no action the verb is "use", and with no file that part is
  // dropped.
  const Case cases[] = {
      {{.number = ErrorNumber::kDiskFull,
        .file = "/bbs/Wexlan.BLT",
        .action = FileAction::kWrite,
        .system_error = ENOSPC},
       "",
       "could not write /bbs/Wexlan.BLT: No space left on device (error 61)"},
      {{.number = ErrorNumber::kPermissionDenied,
        .file = "/bbs/node1/door.sys",
        .action = FileAction::kRead,
        .system_error = EACCES},
       "door.cfg line 1: drop file /bbs/node1/door.sys",
       "door.cfg line 1: drop file /bbs/node1/door.sys: could not read /bbs/node1/door.sys: "
       "Permission denied (error 70)"},
      {{.number = ErrorNumber::kFileNotFound, .line = 30, .system_error = ENOENT},
       "clue database /bbs/data.inf",
       "clue database /bbs/data.inf: No such file or directory (error 53 at line 30)"},
      {{.number = ErrorNumber::kDeviceIoError, .file = "Wexlan.BUL", .system_error = EIO},
       "",
       "could not use Wexlan.BUL: Input/output error (error 57)"},
      {{.number = ErrorNumber::kInputPastEnd},
       "out.cfg line 3",
       "out.cfg line 3: Input Past End (error 62)"},
      {{.number = static_cast<ErrorNumber>(8)}, "", "Undefined error (error 8)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureWords(c.failure, c.subject), c.expected);
}

TEST_F(ReportFailureTest, UnwritableLogIsLetGo) {
  // A directory of that name makes opening the log fail even for root, whom permission bits would
  // not stop. The report must still reach the screen.
  ASSERT_EQ(mkdir((f.dir.path() + "/TREVANE.ERR").c_str(), 0755), 0);  // a directory in its way
  Report(53, 0);
  EXPECT_EQ(f.Row(20).substr(19, 14), "File not found");
}

}  // namespace
}  // namespace vistrels
