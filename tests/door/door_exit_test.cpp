#include "door/door_exit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "door/door_files.h"
#include "door/door_init.h"
#include "support/harness.h"
#include "support/pyte_screen.h"

namespace vistrels::testing {
namespace {

// The way out with no points to save.
ExitStatus Finish(DoorFixture& f, EndReason reason) {
  return FinishCall(f.door, {reason}, [] {});
}

class FinishCallTest : public ::testing::Test {
 protected:
  void StartDoorSysCall() {
    f.door.identity = {"Vistrels", "Wexlan", " v1.4"};
    PrepareDoorSysCall(f);
    DoorInit(f.door);
    f.door.report.startup.reset();  // the call runs
    f.TakeSent();
  }
  DoorFixture f;
};

TEST_F(FinishCallTest, GoodbyeShownAndTheDropFileWrittenBack) {
  StartDoorSysCall();
  f.clock.Advance(7 * 60);
  EXPECT_EQ(Finish(f, EndReason::kSysopKick), kExitCallRan);
  TerminalScreen caller = RenderInTerminal(f.line.sent);
  bool thanked = false, reloads = false;
  for (int row = 1; row <= 25; ++row) {
    thanked |= caller.RowText(row).find("Thank you for using Vistrels") != std::string::npos;
    reloads |= caller.RowText(row).find("Please wait while WexBBS reloads.") != std::string::npos;
  }
  EXPECT_TRUE(thanked);
  EXPECT_TRUE(reloads);
  EXPECT_FALSE(f.line.IsOpen());
  std::string written = f.dir.Read("DOOR.SYS");
  EXPECT_NE(written.find("\r\n60\r\nGR\r\n"), std::string::npos) << "line 19 before any refresh";
}

TEST_F(FinishCallTest, AHangUpSkipsTheGoodbyeButTheDropFileIsStillWrittenBack) {
  StartDoorSysCall();
  f.dir.Write("DOOR.SYS", "");
  EXPECT_EQ(Finish(f, EndReason::kHangUp), kExitCallRan);
  EXPECT_EQ(f.line.sent.find("Thank you"), std::string::npos);
  EXPECT_NE(f.dir.Read("DOOR.SYS").find("JOHN SMITH"), std::string::npos);
}

TEST_F(FinishCallTest, GoodbyeIndentWithoutAnsiFollowsTheTitleLength) {
  struct Case {
    std::string title;
    size_t indent;
  } cases[] = {{"Vistrels", 26}, {"Elevenchars", 24}};
  for (const Case& c : cases) {
    DoorFixture g;
    g.MakeRemoteCall();
    g.door.live.ansi = false;
    g.door.caller.drop_file_format = kChainTxt;
    g.door.identity.title = c.title;
    g.door.config.bbs_program_name = std::string(70, 'B');
    Finish(g, EndReason::kQuit);
    std::string expected = "\r\n" + std::string(c.indent, ' ') + "Thank you for using " + c.title;
    EXPECT_EQ(g.line.sent.find(expected), 0u) << c.title;
    // The 70-character name makes the second text longer than 78: cut for the
    // indent only, shown whole.
    std::string wait =
        std::string(1, ' ') + "Please wait while " + std::string(70, 'B') + " reloads.";
    EXPECT_NE(g.line.sent.find(wait), std::string::npos);
  }
}

TEST(FinishCall, LocalCallReturnsToDosAndWritesNothing) {
  DoorFixture f;
  f.UseCommandLine("LOCAL");
  DoorInit(f.door);
  Finish(f, EndReason::kQuit);
  bool shown = false;
  for (int row = 1; row <= 23; ++row) shown |= f.Row(row).find("Returning you to DOS") == 0;
  EXPECT_TRUE(shown);
  EXPECT_EQ(f.line.opens, 0);
}

TEST(FinishCall, NoDropFileReadShowsTheWriteErrorScreen) {
  DoorFixture f;
  f.MakeRemoteCall();
  f.door.caller.drop_file_format = kNoDropFile;
  Finish(f, EndReason::kHangUp);
  EXPECT_NE(f.Row(20).find("Error writing System File!!"), std::string::npos);
  EXPECT_DOUBLE_EQ(f.clock.total_delay, 4);
}

// Every end of a call that ran writes the drop file back and closes the line;
// only a failure keeps the goodbye texts from the caller, and only a failure
// exits with a status other than 0.
TEST_F(FinishCallTest, EveryEndOfARunningCallWritesBackAndClosesTheLine) {
  struct Case {
    EndReason reason;
    bool goodbye;
    ExitStatus status = kExitCallRan;
  } cases[] = {
      {EndReason::kQuit, true},
      {EndReason::kHangUp, false},
      {EndReason::kSignal, false},
      {EndReason::kTimeUsedUp, true},
      {EndReason::kKeyboardTimeOut, true},
      {EndReason::kSysopKick, true},
      {EndReason::kNoFossil, true},
      {EndReason::kFailure, false, kExitCallFailed},
  };
  for (const Case& c : cases) {
    DoorFixture g;
    g.door.identity = {"Vistrels", "Wexlan", " v1.4"};
    PrepareDoorSysCall(g);
    DoorInit(g.door);
    g.door.report.startup.reset();
    g.dir.Write("DOOR.SYS", "");
    std::optional<Failure> failure;
    if (c.reason == EndReason::kFailure) failure = Failure{ErrorNumber::kPathNotFound, 0};
    EXPECT_EQ(FinishCall(g.door, {c.reason, failure}, [] {}), c.status);
    EXPECT_EQ(g.line.sent.find("Thank you") != std::string::npos, c.goodbye);
    EXPECT_NE(g.dir.Read("DOOR.SYS").find("JOHN SMITH"), std::string::npos);
    EXPECT_FALSE(g.line.IsOpen());
  }
}

// The steps come in their order: the points are saved while the line is
// open and before the drop file goes back.
TEST_F(FinishCallTest, PointsAreSavedBeforeTheWriteBackAndTheLineClosing) {
  StartDoorSysCall();
  f.dir.Write("DOOR.SYS", "");
  bool saved = false;
  FinishCall(f.door, {EndReason::kHangUp}, [&] {
    saved = true;
    EXPECT_TRUE(f.line.IsOpen());
    EXPECT_EQ(f.dir.Read("DOOR.SYS"), "");
  });
  EXPECT_TRUE(saved);
  EXPECT_NE(f.dir.Read("DOOR.SYS").find("JOHN SMITH"), std::string::npos);
}

// A failure of the call and a failure of a step are each shown and logged,
// in the order they came, and neither skips the write-back.
TEST_F(FinishCallTest, AFailedStepIsLoggedAndTheWriteBackStillRuns) {
  StartDoorSysCall();
  f.dir.Write("DOOR.SYS", "");
  CallEnd end{EndReason::kFailure, Failure{ErrorNumber::kPathNotFound, 0}};
  ExitStatus status =
      FinishCall(f.door, end, [] { throw RuntimeError(ErrorNumber::kPermissionDenied); });
  EXPECT_EQ(status, kExitCallFailed);
  std::string log = f.dir.Read("TREVANE.ERR");
  EXPECT_EQ(log.find("Trevane: ERROR #  76  in Line 0 "), 0u) << log;
  EXPECT_NE(log.find("\r\nTrevane: ERROR #  70  in Line 0 "), std::string::npos) << log;
  EXPECT_NE(f.dir.Read("DOOR.SYS").find("JOHN SMITH"), std::string::npos);
  EXPECT_FALSE(f.line.IsOpen());
}

// A start-up that fails leaves the BBS's drop file as it was and exits with
// its stage's status.
// A drop file that cannot be written back: the quit still says goodbye and
// closes the line, the log and the system log name the file, and the status
// is not the one of a call that ended well.
TEST_F(FinishCallTest, AWriteBackThatFailsIsNamedAndExitsWithItsStatus) {
  StartDoorSysCall();
  std::vector<std::string> system_log;
  f.door.report.system_log = [&](const std::string& text) { system_log.push_back(text); };
  ASSERT_EQ(chmod("DOOR.SYS", 0444), 0);
  EXPECT_EQ(Finish(f, EndReason::kQuit), kExitCallFailed);
  EXPECT_NE(f.line.sent.find("Thank you"), std::string::npos);
  EXPECT_FALSE(f.line.IsOpen());
  const std::string words =
      "could not write " + f.dir.path() + "/DOOR.SYS: Permission denied (error 70)";
  EXPECT_EQ(system_log, std::vector<std::string>{words});
  EXPECT_NE(f.dir.Read("TREVANE.ERR").find("\r\nTrevane: " + words + "\r\n"), std::string::npos);
}

TEST_F(FinishCallTest, AFailureWhileStartingLeavesTheDropFileAlone) {
  f.door.identity = {"Vistrels", "Wexlan", " v1.4"};
  PrepareDoorSysCall(f);
  DoorInit(f.door);
  f.dir.Write("DOOR.SYS", "as the BBS wrote it");
  f.door.report.startup = StartupStage{kExitGameFiles, "clue database /x/data.inf"};
  CallEnd end{EndReason::kFailure, Failure{ErrorNumber::kFileNotFound, 0}};
  EXPECT_EQ(FinishCall(f.door, end, [] {}), kExitGameFiles);
  EXPECT_EQ(f.dir.Read("DOOR.SYS"), "as the BBS wrote it");
  ASSERT_EQ(f.told.size(), 1u);
  EXPECT_EQ(f.told[0], "vistrels: clue database /x/data.inf: File not found (error 53)");
}

}  // namespace
}  // namespace vistrels::testing
