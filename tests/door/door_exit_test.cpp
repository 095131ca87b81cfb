#include "door/door_exit.h"

#include <gtest/gtest.h>

#include "door/door_files.h"
#include "door/door_init.h"
#include "support/harness.h"
#include "support/pyte_screen.h"

namespace vistrels::testing {
namespace {

class DoorExitTest : public ::testing::Test {
 protected:
  void StartDoorSysCall() {
    f.door.identity = {"Vistrels", "Wexlan", " v1.4"};
    PrepareDoorSysCall(f);
    DoorInit(f.door);
    f.TakeSent();
  }
  DoorFixture f;
};

TEST_F(DoorExitTest, GoodbyeShownAndTheDropFileWrittenBack) {
  StartDoorSysCall();
  f.clock.Advance(7 * 60);
  EXPECT_TRUE(f.RunToEnd([&] { DoorExit(f.door, Goodbye::kShow); }));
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

TEST_F(DoorExitTest, WithoutGoodbyeTheDropFileIsStillWrittenBack) {
  StartDoorSysCall();
  f.dir.Write("DOOR.SYS", "");
  EXPECT_TRUE(f.RunToEnd([&] { DoorExit(f.door, Goodbye::kSkip); }));
  EXPECT_EQ(f.line.sent.find("Thank you"), std::string::npos);
  EXPECT_NE(f.dir.Read("DOOR.SYS").find("JOHN SMITH"), std::string::npos);
}

TEST_F(DoorExitTest, GoodbyeIndentWithoutAnsiFollowsTheTitleLength) {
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
    EXPECT_TRUE(g.RunToEnd([&] { DoorExit(g.door, Goodbye::kShow); }));
    std::string expected = "\r\n" + std::string(c.indent, ' ') + "Thank you for using " + c.title;
    EXPECT_EQ(g.line.sent.find(expected), 0u) << c.title;
    // The 70-character name makes the second text longer than 78: cut for the
    // indent only, shown whole.
    std::string wait =
        std::string(1, ' ') + "Please wait while " + std::string(70, 'B') + " reloads.";
    EXPECT_NE(g.line.sent.find(wait), std::string::npos);
  }
}

TEST(DoorExit, LocalCallReturnsToDosAndWritesNothing) {
  DoorFixture f;
  f.UseCommandLine("LOCAL");
  DoorInit(f.door);
  EXPECT_TRUE(f.RunToEnd([&] { DoorExit(f.door, Goodbye::kShow); }));
  bool shown = false;
  for (int row = 1; row <= 23; ++row) shown |= f.Row(row).find("Returning you to DOS") == 0;
  EXPECT_TRUE(shown);
  EXPECT_EQ(f.line.opens, 0);
}

TEST(DoorExit, NoDropFileReadShowsTheWriteErrorScreen) {
  DoorFixture f;
  f.MakeRemoteCall();
  f.door.caller.drop_file_format = kNoDropFile;
  EXPECT_TRUE(f.RunToEnd([&] { DoorExit(f.door, Goodbye::kSkip); }));
  EXPECT_NE(f.Row(20).find("Error writing System File!!"), std::string::npos);
  EXPECT_DOUBLE_EQ(f.clock.total_delay, 4);
}

}  // namespace
}  // namespace vistrels::testing
