// A watched call against the door's own monitor server: the screen and the
// summary taken in, the keyboard never held, the end told.
#include "web/watched_call.h"

#include <gtest/gtest.h>

#include <memory>

#include "monitor/monitor_server.h"
#include "support/harness.h"
#include "support/monitor_watcher.h"

namespace vistrels::testing {
namespace {

// Server and watcher share this one thread, so neither moves unless it is called. Alternating them
// for several rounds lets an answer from one side be picked up by the other.
void Exchange(MonitorServer& server, WatchedCall& call) {
  for (int round = 0; round < 5; ++round) {
    server.Service();
    call.Take();
  }
}

TEST(WatchedCall, TakesTheViewWithTheNameMaskedAndNeverTheKeyboard) {
  TempDir dir;
  // Held by pointer so the test can destroy the server midway, which is how the call's end is
  // brought about.
  auto door = std::make_unique<MonitorServer>(dir.path() + "/run");
  MonitorServer& server = *door;
  ASSERT_TRUE(server.Offer(4));
  PcScreen screen;
  screen.Write("Hello JOHN SMITH");
  server.Publish(screen, {4, "JOHN SMITH", 50, "At the main menu", 0});

  WatchedCall hidden(4, false), shown(4, true);
  ASSERT_TRUE(hidden.Open(server.SocketPath()));
  ASSERT_TRUE(shown.Open(server.SocketPath()));
  Exchange(server, hidden);
  Exchange(server, shown);
  ASSERT_TRUE(hidden.HasScreen());
  EXPECT_EQ(hidden.Summary().activity, "At the main menu");
  // "Hello " fills columns 1 to 6, so column 7 is the first letter of the name.
  EXPECT_EQ(hidden.View().At(1, 7).ch, '*');
  EXPECT_EQ(shown.View().At(1, 7).ch, 'J');

  // The sysop attaches after both web views have been served, so a view that had claimed the
  // keyboard would already hold it.
  Watcher sysop;
  ASSERT_TRUE(sysop.Attach(server.SocketPath()));
  Pump(server, {&sysop});
  EXPECT_TRUE(sysop.holds_keyboard) << "the web view came first but never holds the keyboard";

  screen.Write("!");
  server.Publish(screen, {4, "JOHN SMITH", 49, "At the main menu", 0});
  Exchange(server, hidden);
  // The greeting is 16 characters long, so the new one lands in column 17, right behind the masked
  // name.
  EXPECT_EQ(hidden.View().At(1, 17).ch, '!');
  EXPECT_EQ(hidden.Summary().time_left, 49);

  EXPECT_FALSE(hidden.Ended());
  // From here on the server reference dangles, so the test calls Take directly and no longer goes
  // through Exchange.
  door.reset();  // the call ends
  EXPECT_TRUE(hidden.Take());
  EXPECT_TRUE(hidden.Ended());
  EXPECT_EQ(hidden.EndReason(), "The call has ended");
}

}  // namespace
}  // namespace vistrels::testing
