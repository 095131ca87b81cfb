/*
 * Runs a monitor server and the views attached to it in one process, joined by the server's
 * socket, and checks the picture, the keys and the end of a watch. The door's screen goes out
 * through Publish and reaches the view's own screen once both sides have been serviced; keys go
 * back through HandleKey to ReadKey, from the one view that holds the keyboard. Time is a number
 * passed in, so messages that expire are tested without waiting. The command line's parsing is
 * checked by a table at the end.
 */
#include "monitor/attached_view.h"

#include <gtest/gtest.h>

#include "monitor/monitor_app.h"
#include "monitor/monitor_server.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

struct AttachedViewTest : ::testing::Test {
  TempDir dir;
  std::unique_ptr<MonitorServer> server = std::make_unique<MonitorServer>(dir.path() + "/run");
  PcScreen door_screen, shown;

  void SetUp() override {
    ASSERT_TRUE(server->Offer(1));
    door_screen.MoveCursor(24, 1);
    door_screen.Write("1 (38400E) JOHN SMITH");
    server->Publish(door_screen,
                    {.node = 1, .caller = "JOHN SMITH", .activity = "At the main menu"});
  }
  // No thread runs either side, so they take turns here; several rounds let a request, its answer
  // and what follows from it all arrive. It needs a live server, so it can't be used after
  // server.reset().
  void Exchange(AttachedView& view, double now = 0) {
    for (int round = 0; round < 3; ++round) {
      server->Service();
      view.Update(now);
    }
  }
};

TEST_F(AttachedViewTest, ShowsTheDoorsScreenAndNamesItsOwnKeys) {
  AttachedView view(1, shown);
  ASSERT_TRUE(view.Attach(server->SocketPath()));
  Exchange(view);
  EXPECT_EQ(ScreenRow(shown, 24).substr(0, 21), "1 (38400E) JOHN SMITH");
  EXPECT_TRUE(view.HoldsKeyboard());
  EXPECT_EQ(view.OwnLine(0), " Node 1 | You have the keyboard | Ctrl-] detaches");
  // What OwnLine says depends on the time: the greeting shown at 0 has given way to the standing
  // line by 10.
  EXPECT_EQ(view.OwnLine(10), " Node 1 JOHN SMITH | Ctrl-] detaches | your keyboard");
  door_screen.Bell();
  server->Publish(door_screen, {.node = 1, .caller = "JOHN SMITH", .activity = "At the main menu"});
  Exchange(view);
  EXPECT_EQ(shown.Bells(), 1);
}

TEST_F(AttachedViewTest, KeysGoToTheDoorOnlyWithTheKeyboard) {
  AttachedView first(1, shown), second(1, shown);
  ASSERT_TRUE(first.Attach(server->SocketPath()));
  Exchange(first);
  ASSERT_TRUE(second.Attach(server->SocketPath()));
  Exchange(second);
  EXPECT_FALSE(second.HoldsKeyboard());
  // The explicit length 2 keeps the leading NUL, at which a plain literal would end.
  EXPECT_EQ(second.HandleKey(std::string("\0\x48", 2), 20), ViewAction::kNone);
  Exchange(second, 20);
  EXPECT_EQ(server->ReadKey(), "");
  EXPECT_EQ(second.OwnLine(20),
            " Node 1 | Another monitor has the keyboard: Ctrl-T takes it | Ctrl-] detaches");
  EXPECT_EQ(second.OwnLine(30),
            " Node 1 JOHN SMITH | Ctrl-] detaches | watching: Ctrl-T takes the keyboard");

  second.HandleKey(std::string(1, AttachedView::kTakeKey), 30);
  EXPECT_EQ(server->ReadKey(), "");
  Exchange(second, 30);
  // The first view learns of its loss only in its own Update, so its exchange follows the one that
  // carried the second's request.
  Exchange(first, 30);
  EXPECT_TRUE(second.HoldsKeyboard());
  EXPECT_FALSE(first.HoldsKeyboard());
  second.HandleKey(std::string("\0\x48", 2), 30);
  EXPECT_EQ(server->ReadKey(), std::string("\0\x48", 2));

  EXPECT_EQ(second.HandleKey(std::string(1, AttachedView::kDetachKey), 30), ViewAction::kDetach);
  EXPECT_EQ(server->ReadKey(), "") << "the detach key is the monitor's own";
}

TEST_F(AttachedViewTest, SaysWhyTheWatchEnded) {
  AttachedView view(1, shown);
  ASSERT_TRUE(view.Attach(server->SocketPath()));
  Exchange(view);
  server->Notice("F5 (shell) is refused over the monitor");
  Exchange(view, 1);
  EXPECT_NE(view.OwnLine(1).find("F5 (shell) is refused over the monitor"), std::string::npos);
  server.reset();
  // Update alone notices the closed connection.
  view.Update(2);
  EXPECT_TRUE(view.Ended());
  EXPECT_EQ(view.EndReason(), "The call has ended");

  AttachedView nowhere(7, shown);
  EXPECT_FALSE(nowhere.Attach(dir.path() + "/run/node7.sock"));
  // rfind from position 0 tests for a prefix, leaving the system's reason open.
  EXPECT_EQ(nowhere.EndReason().rfind("Node 7: ", 0), 0u);
}

TEST(MonitorArguments, NodeAndRunDirectory) {
  struct Case {
    std::vector<std::string> arguments;
    bool ok;
    std::optional<int> node;
    std::string run_directory;
  } cases[] = {
      {{}, true, std::nullopt, ""},
      {{"3"}, true, 3, ""},
      {{"--run-dir", "/srv/run", "12"}, true, 12, "/srv/run"},
      {{"--run-dir=/srv/run"}, true, std::nullopt, "/srv/run"},
      {{"1", "2"}, false, std::nullopt, ""},
      {{"-1"}, false, std::nullopt, ""},
      {{"node1"}, false, std::nullopt, ""},
      {{"--run-dir"}, false, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    MonitorArguments parsed = ParseMonitorArguments(c.arguments);
    const std::optional<MonitorOptions>& options = parsed.options;
    ASSERT_EQ(options.has_value(), c.ok) << ::testing::PrintToString(c.arguments);
    // A refused command line has no options to dereference, so its node and directory columns go
    // unused.
    if (!options) {
      EXPECT_NE(parsed.error.find("unexpected argument"), std::string::npos);
      continue;
    }
    EXPECT_EQ(options->node, c.node);
    EXPECT_EQ(options->run_directory, c.run_directory);
  }
}

}  // namespace
}  // namespace vistrels::testing
