/*
 * Runs a door call with a monitor attached through a real socket and checks both directions: the
 * sysop's screen and call summary going out, and keys coming back. DoorInit offers the call,
 * Present refreshes what is shown, and Pump moves the waiting frames between server and watcher,
 * so a check on the watcher needs a Pump after the door has acted. Keys sent by the watcher take
 * effect when the door next runs DoorInput. The last parts cover the end of a call and a call that
 * cannot be offered.
 */
#include "door/monitor_link.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "door/door_exit.h"
#include "door/door_files.h"
#include "door/door_init.h"
#include "door/door_input.h"
#include "monitor/monitor_server.h"
#include "support/harness.h"
#include "support/monitor_watcher.h"

namespace vistrels::testing {
namespace {

// Extended keys are a NUL and a scan code. The length is given because a plain C string would stop
// at the NUL and be empty.
const std::string kUp("\0\x48", 2), kDown("\0\x50", 2), kF5("\0\x3f", 2), kF8("\0\x42", 2),
    kF10("\0\x44", 2);

// A DOOR.SYS call on fakes whose sysop side is offered on a real socket,
// with one monitor watching it.
struct MonitoredCall {
  MonitoredCall() {
    // Set before DoorInit, which offers the call to the monitors; set later, there would be no
    // socket to attach to.
    f.door.out.monitor = server.get();
    f.door.identity = {"Vistrels", "Wexlan", " v1.4"};
    PrepareDoorSysCall(f);
    DoorInit(f.door);
    f.door.out.note.activity = "Main menu";
    // Presented before the watcher attaches, so the first summary it gets already names the
    // activity.
    f.door.Present();
    EXPECT_EQ(server->SocketPath(), f.dir.path() + "/run/node1.sock") << server->FailureReason();
    EXPECT_TRUE(watcher.Attach(server->SocketPath()));
    Pump(*server, {&watcher});
  }
  void Press(const std::string& key) {
    watcher.connection.Send(FrameType::kKey, key);
    Pump(*server, {&watcher});
  }
  // Reads the four columns from 69 on, counted from 0. std::stoi skips leading blanks but throws
  // if no number stands there.
  int TimeLeftOnStatusRow() const { return std::stoi(watcher.Row(25).substr(69, 4)); }

  // The order matters: the server's path is built from f's directory, so f must come first. It is
  // also destroyed last, after the watcher and the server.
  DoorFixture f;
  std::unique_ptr<MonitorServer> server = std::make_unique<MonitorServer>(f.dir.path() + "/run");
  Watcher watcher;
};

class MonitorLinkTest : public ::testing::Test, public MonitoredCall {};

TEST_F(MonitorLinkTest, TheMonitorSeesTheSysopScreenAndTheCallsSummary) {
  EXPECT_EQ(watcher.Row(24).substr(0, 2), "1 ");
  EXPECT_NE(watcher.Row(24).find("JOHN SMITH"), std::string::npos);
  EXPECT_EQ(watcher.summary.node, 1);
  EXPECT_EQ(watcher.summary.caller, "JOHN SMITH");
  EXPECT_EQ(watcher.summary.activity, "Main menu");
  EXPECT_EQ(watcher.summary.time_left, f.door.live.last_counted.time_left);
  // Nothing comes from the caller while the clock moves, so all 42 seconds count as idle.
  f.clock.Advance(42);
  f.door.Present();
  Pump(*server, {&watcher});
  EXPECT_EQ(watcher.summary.idle_seconds, 42);
}

TEST_F(MonitorLinkTest, MonitorKeysReachTheSysopKeysInsideAnInput) {
  int before = TimeLeftOnStatusRow();
  Press(kUp);
  f.line.Receive("\r", 1);
  DoorInput(f.door, MenuInput());
  // The adjustment counts against the caller, so -5 is five minutes more, and the status row rises
  // by 5.
  EXPECT_EQ(f.door.live.time_adjustment, -5);
  Pump(*server, {&watcher});
  EXPECT_EQ(TimeLeftOnStatusRow(), before + 5) << "the monitor's status row";
}

TEST_F(MonitorLinkTest, ChatTypedOnTheMonitorReachesTheCaller) {
  Press(kF10);
  for (char c : std::string("hi caller\r")) Press(std::string(1, c));
  Press("\x1b");
  // Two Enters are needed: one answers the prompt that follows the chat, the other ends the menu
  // input so that DoorInput returns.
  f.line.Receive("\r", 5);  // the continue prompt after the chat
  f.line.Receive("\r", 6);
  DoorInput(f.door, MenuInput());
  EXPECT_NE(f.line.sent.find("Sysop CHAT active at"), std::string::npos);
  EXPECT_NE(f.line.sent.find("hi caller"), std::string::npos);
  EXPECT_NE(f.line.sent.find("Sysop CHAT ended at"), std::string::npos);
}

TEST_F(MonitorLinkTest, TheShellIsRefusedOverTheMonitor) {
  Press(kF5);
  f.line.Receive("\r", 1);
  DoorInput(f.door, MenuInput());
  // The refusal must leave no trace on the caller's side: no shell is run and no notice is sent.
  // Only the monitor is told.
  EXPECT_EQ(f.terminal.shells, 0);
  EXPECT_EQ(f.line.sent.find("Sysop has exited to DOS"), std::string::npos);
  Pump(*server, {&watcher});
  EXPECT_EQ(watcher.Last('N'), "F5 (shell) is refused over the monitor");
}

TEST_F(MonitorLinkTest, EveryWayOutWritesTheDropFileBackWithAMonitorAttached) {
  struct Case {
    const char* way;
    std::function<void(MonitoredCall&)> arrange;
  } cases[] = {
      {"F8 from the monitor", [](MonitoredCall& t) { t.Press(kF8); }},
      {"carrier lost", [](MonitoredCall& t) { t.f.line.carrier = false; }},
      {"keyboard time-out", [](MonitoredCall& t) { t.f.clock.Advance(301); }},
      {"time used up from the monitor",
       [](MonitoredCall& t) {
         for (int i = 0; i < 12; ++i) t.Press(kDown);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // Each way out ends its call, so every case needs a new one rather than the fixture's own.
    MonitoredCall t;
    // Emptied after DoorInit has read it, so the name found below can only come from the write at
    // the end.
    t.f.dir.Write("DOOR.SYS", "");
    c.arrange(t);
    EXPECT_TRUE(t.f.RunToEnd([&] { DoorInput(t.f.door, MenuInput()); }));
    EXPECT_NE(t.f.dir.Read("DOOR.SYS").find("JOHN SMITH"), std::string::npos);
    Pump(*t.server, {&t.watcher});
    // Destroying the server sends the closing message and removes the socket. The watcher reads
    // once more afterwards to collect it.
    t.server.reset();  // the program's end
    t.watcher.Receive();
    EXPECT_EQ(t.watcher.Last('E'), "The call has ended");
    EXPECT_FALSE(t.f.dir.Exists("run/node1.sock"));
  }
}

// A call that cannot be offered (here: a run directory that is a link)
// goes on, and the sysop's log says why.
TEST(MonitorLink, ACallThatCannotBeOfferedSaysWhyInTheLog) {
  DoorFixture f;
  std::string real = f.dir.path() + "/real";
  // The link's target is a real directory with private permissions, so the link itself is the only
  // thing to object to.
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(symlink(real.c_str(), (f.dir.path() + "/run").c_str()), 0);
  MonitorServer server(f.dir.path() + "/run");
  std::vector<std::string> system_log;
  f.door.out.monitor = &server;
  f.door.report.system_log = [&](const std::string& text) { system_log.push_back(text); };
  f.door.identity = {"Vistrels", "Wexlan", " v1.4"};
  PrepareDoorSysCall(f);
  DoorInit(f.door);
  std::string log = f.dir.Read("TREVANE.ERR");
  EXPECT_NE(log.find("node 1 is not offered to the sysop's monitors: "), std::string::npos) << log;
  // The system log gets the reason exactly once, besides the door's own log.
  ASSERT_EQ(system_log.size(), 1u);
  EXPECT_NE(system_log[0].find(server.FailureReason()), std::string::npos);
  EXPECT_FALSE(server.FailureReason().empty());
}

}  // namespace
}  // namespace vistrels::testing
