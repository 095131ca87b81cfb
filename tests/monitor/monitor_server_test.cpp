/*
 * Runs a real monitor server on a Unix socket in a temporary directory and attaches watchers to
 * it. Publish hands the server a screen and a summary, watchers send key and control frames, and
 * ReadKey returns what the keyboard's holder typed. Apart from one test that forks, server and
 * watchers share a thread, so a test has to pump them, or call the server, before it can expect a
 * result. The tests cover who may reach the socket, who holds the keyboard, and which monitors are
 * dropped.
 */
#include "monitor/monitor_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "monitor/monitor_connection.h"
#include "support/harness.h"
#include "support/monitor_watcher.h"

namespace vistrels::testing {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  // lstat does not follow a link, so a link at this path would show as a link and not as its
  // target.
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  // The zero timeout makes this a look at the present state; it never waits for input to arrive.
  return poll(&entry, 1, 0) > 0;
}

struct MonitorServerTest : ::testing::Test {
  // Members are destroyed in reverse order, so the server takes its socket away before the
  // temporary directory goes.
  TempDir dir;
  std::string run = dir.path() + "/run";
  std::unique_ptr<MonitorServer> server = std::make_unique<MonitorServer>(run);

  // The qualified name is needed: inside the fixture a plain Pump would find this member and not
  // the shared helper.
  void Pump(std::initializer_list<Watcher*> watchers) { testing::Pump(*server, watchers); }
  void Attach(Watcher& watcher) {
    // A failed assertion leaves only this helper; the calling test records the failure and carries
    // on.
    ASSERT_TRUE(watcher.Attach(server->SocketPath()));
    Pump({&watcher});
  }
  void Press(Watcher& watcher, const std::string& key) {
    watcher.connection.Send(FrameType::kKey, key);
    Pump({&watcher});
  }
};

TEST_F(MonitorServerTest, OffersANodeSocketOnlyItsUserCanReach) {
  ASSERT_TRUE(server->Offer(3)) << server->FailureReason();
  EXPECT_EQ(server->SocketPath(), run + "/node3.sock");
  EXPECT_TRUE(S_ISSOCK(ModeOf(server->SocketPath())));
  EXPECT_EQ(ModeOf(server->SocketPath()) & 0777, 0600u);
  EXPECT_EQ(ModeOf(run) & 0777, 0700u);
  EXPECT_EQ(ListNodeSockets(run), std::vector<int>{3});
  server.reset();
  EXPECT_FALSE(dir.Exists("run/node3.sock")) << "the socket goes with the call";
}

// The door sets only the mode of a run directory it made itself (0700, the
// first test); one the sysop made keeps its mode, a shared one included.
TEST_F(MonitorServerTest, KeepsTheModeOfARunDirectoryItFinds) {
  struct Case {
    mode_t mode;
    bool offered;
  };
  // Group write is enough for a refusal, as 0770 shows. 01777 passes although everyone may write,
  // because the sticky bit stops users from removing or renaming each other's entries.
  for (Case c : {Case{0755, true}, Case{0700, true}, Case{01777, true}, Case{0777, false},
                 Case{0770, false}}) {
    TempDir found;
    std::string path = found.path() + "/run";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    // mkdir filters its mode through the umask, so chmod is what sets the exact bits.
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    MonitorServer in_found(path);
    EXPECT_EQ(in_found.Offer(1), c.offered) << std::oct << c.mode;
    // The mask 07777 takes in the sticky bit, and the check also runs after a refusal: a refused
    // directory is not altered either.
    EXPECT_EQ(ModeOf(path) & 07777, c.mode) << std::oct << c.mode;
    if (!c.offered) {
      EXPECT_NE(in_found.FailureReason().find("writable by other users"), std::string::npos);
    }
  }
}

TEST_F(MonitorServerTest, RefusesALinkOrAnotherUsersRunDirectory) {
  std::string elsewhere = dir.path() + "/elsewhere", link = dir.path() + "/link";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
  // The target would do by itself, being private and owned by this user; the link alone is the
  // reason to refuse. No socket may turn up behind it.
  MonitorServer through_link(link);
  EXPECT_FALSE(through_link.Offer(1));
  EXPECT_TRUE(ListNodeSockets(elsewhere).empty());

  // Only root can give a directory away, so for other users the test ends here.
  if (geteuid() != 0) return;
  std::string foreign = dir.path() + "/foreign";
  ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
  ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  MonitorServer in_foreign(foreign);
  EXPECT_FALSE(in_foreign.Offer(1));
  EXPECT_NE(in_foreign.FailureReason().find("another user"), std::string::npos);
}

TEST_F(MonitorServerTest, ReplacesAStaleSocketButNotALiveOneOrAFile) {
  ASSERT_TRUE(server->Offer(2));
  MonitorServer second(run);
  EXPECT_FALSE(second.Offer(2)) << "node 2 is live";
  EXPECT_NE(second.FailureReason().find("live"), std::string::npos);

  // A killed door leaves its socket file with nobody listening.
  std::string stale = NodeSocketPath(run, 4);
  {
    // Binding creates the socket file, and closing the descriptor at the end of this block does
    // not remove it. With no listen call in between, nobody can answer there.
    OwnedFd fd(socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminator; the zeroed address supplies it.
    stale.copy(address.sun_path, stale.size());
    ASSERT_EQ(bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  }
  MonitorServer after_crash(run);
  ASSERT_TRUE(after_crash.Offer(4)) << after_crash.FailureReason();
  MonitorConnection monitor;
  EXPECT_TRUE(monitor.Connect(stale));

  dir.Write("run/node5.sock", "not a socket");
  MonitorServer on_a_file(run);
  EXPECT_FALSE(on_a_file.Offer(5));
  EXPECT_EQ(dir.Read("run/node5.sock"), "not a socket");
}

TEST_F(MonitorServerTest, AWatcherGetsTheScreenThenItsChangesAndTheSummary) {
  ASSERT_TRUE(server->Offer(1));
  PcScreen screen;
  screen.MoveCursor(5, 5);
  screen.Write("HELLO");
  CallSummary summary{.node = 1, .caller = "JOHN SMITH", .time_left = 55, .activity = "Main menu"};
  // Published before anyone is attached, so the server has to keep the screen and summary for
  // later arrivals.
  server->Publish(screen, summary);

  Watcher watcher;
  Attach(watcher);
  ASSERT_EQ(watcher.frames.at(0).type, 'I') << "the summary comes first";
  EXPECT_EQ(watcher.summary.caller, "JOHN SMITH");
  EXPECT_TRUE(watcher.holds_keyboard) << "the first watcher types";
  EXPECT_EQ(watcher.screen.At(5, 5).ch, 'H');

  screen.Write(" WORLD");
  screen.Bell();
  summary.time_left = 60;
  server->Publish(screen, summary);
  Pump({&watcher});
  // HELLO fills columns 5 to 9 and the space column 10, which puts the W in column 11.
  EXPECT_EQ(watcher.screen.At(5, 11).ch, 'W');
  EXPECT_EQ(watcher.screen.CursorColumn(), screen.CursorColumn());
  EXPECT_TRUE(watcher.Got('B'));
  EXPECT_EQ(watcher.summary.time_left, 60);
}

TEST_F(MonitorServerTest, OnlyTheHolderTypesAndTheKeyboardCanBeTakenOrPassedOn) {
  ASSERT_TRUE(server->Offer(1));
  Watcher first, second;
  Attach(first);
  Attach(second);
  EXPECT_TRUE(first.holds_keyboard);
  EXPECT_FALSE(second.holds_keyboard);

  Press(second, "x");
  EXPECT_EQ(server->ReadKey(), "") << "a watcher without the keyboard";
  // An extended key is a NUL and one more byte. AB is two bytes without the NUL, so it is thrown
  // away whole and the next ReadKey returns the extended key.
  Press(first, "AB");  // neither a character nor an extended key
  Press(first, std::string("\0\x48", 2));
  EXPECT_EQ(server->ReadKey(), std::string("\0\x48", 2));

  second.connection.Send(FrameType::kTake);
  // Both are pumped because both must learn of the change: one gains the keyboard, the other loses
  // it.
  Pump({&first, &second});
  EXPECT_TRUE(second.holds_keyboard);
  EXPECT_FALSE(first.holds_keyboard);
  Press(first, "a");
  Press(second, "b");
  EXPECT_EQ(server->ReadKey(), "b");
  EXPECT_EQ(server->ReadKey(), "");

  server->Notice("F5 (shell) is refused over the monitor");
  Pump({&first, &second});
  EXPECT_TRUE(second.Got('N'));
  EXPECT_FALSE(first.Got('N'));

  // Replacing the connection closes the old one. The server sees that at the next pump and passes
  // the keyboard to the monitor that is left.
  second.connection = MonitorConnection();  // detaches
  Pump({&first});
  EXPECT_TRUE(first.holds_keyboard);
  EXPECT_EQ(server->MonitorCount(), 1u);
}

// A viewer (the web view) sees the screen but never holds the keyboard: not
// when it comes first, not by taking it, not when the holder leaves.
TEST_F(MonitorServerTest, AViewerNeverHoldsTheKeyboard) {
  ASSERT_TRUE(server->Offer(1));
  PcScreen screen;
  screen.Write("HELLO");
  server->Publish(screen, {});
  Watcher viewer, sysop;
  ASSERT_TRUE(viewer.Attach(server->SocketPath(), FrameType::kView));
  Pump({&viewer});
  EXPECT_EQ(viewer.Row(1).substr(0, 5), "HELLO");
  EXPECT_FALSE(viewer.holds_keyboard);
  Attach(sysop);
  EXPECT_TRUE(sysop.holds_keyboard) << "the first monitor that may type";

  viewer.connection.Send(FrameType::kTake);
  Press(viewer, "v");
  EXPECT_TRUE(sysop.holds_keyboard);
  EXPECT_EQ(server->ReadKey(), "");

  // Now the viewer is the only one attached, and the keyboard stays without a holder. Its keys are
  // still ignored, yet screen changes keep reaching it.
  sysop.connection = MonitorConnection();
  Pump({&viewer});
  EXPECT_FALSE(viewer.holds_keyboard);
  Press(viewer, "v");
  EXPECT_EQ(server->ReadKey(), "");
  screen.Write(" WORLD");
  server->Publish(screen, {});
  Pump({&viewer});
  EXPECT_EQ(viewer.Row(1).substr(0, 11), "HELLO WORLD");
}

TEST_F(MonitorServerTest, AMonitorThatStopsReadingIsDroppedNotWaitedFor) {
  ASSERT_TRUE(server->Offer(1));
  Watcher stopped;
  Attach(stopped);
  PcScreen screen;
  // The watcher is not pumped again, so unread changes pile up until the server drops it. The
  // limit of 2000 makes a server that never does so fail here instead of looping for ever.
  for (int frame = 0; frame < 2000 && server->MonitorCount() > 0; ++frame) {
    screen.SetTextColour(frame % 16, 0);
    screen.ClearAll(static_cast<uint8_t>(frame));  // every cell changes
    server->Publish(screen, {});
    server->Service();
  }
  EXPECT_EQ(server->MonitorCount(), 0u);
  Watcher fresh;
  Attach(fresh);
  // The dropped monitor held the keyboard; a newcomer gets it only if dropping also released it.
  EXPECT_TRUE(fresh.holds_keyboard);
}

// A sysop types a few keys a second; a monitor flooding small frames is
// broken or hostile, and must not keep the door busy reading them.
TEST_F(MonitorServerTest, AMonitorFloodingFramesIsDroppedOneTypingIsNot) {
  ASSERT_TRUE(server->Offer(1));
  Watcher typing, flooding;
  Attach(typing);
  Attach(flooding);
  // All 20 keys are sent before the server runs, so even a burst of this size has to be accepted.
  for (int key = 0; key < 20; ++key) typing.connection.Send(FrameType::kKey, "k");
  for (int frame = 0; frame < 20000; ++frame) flooding.connection.Send(FrameType::kWatch);
  for (int round = 0; round < 50 && server->MonitorCount() > 1; ++round) Pump({&typing, &flooding});
  EXPECT_EQ(server->MonitorCount(), 1u);
  EXPECT_TRUE(flooding.connection.Closed());
  EXPECT_FALSE(typing.connection.Closed());
  EXPECT_EQ(server->ReadKey(), "k") << "the typing monitor still holds the keyboard";
}

TEST_F(MonitorServerTest, NothingWakesTheDoorWhileNoMonitorIsBusy) {
  ASSERT_TRUE(server->Offer(1));
  EXPECT_FALSE(Readable(server->PollFd()));
  Watcher watcher;
  Attach(watcher);
  server->Publish(PcScreen(), {});
  server->Service();
  EXPECT_FALSE(Readable(server->PollFd())) << "an attached, quiet monitor";
  // Nothing services the server between this send and ReadKey, so ReadKey itself has to take in
  // waiting input. Afterwards the descriptor is quiet again.
  watcher.connection.Send(FrameType::kKey, "k");
  EXPECT_TRUE(Readable(server->PollFd()));
  EXPECT_EQ(server->ReadKey(), "k");
  EXPECT_FALSE(Readable(server->PollFd()));
}

TEST_F(MonitorServerTest, RefusesAProcessOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as nobody";
  ASSERT_TRUE(server->Offer(1));
  // Open the way in, so that only the peer check stands between.
  ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
  // Connecting needs search permission on the directories and write permission on the socket;
  // these modes grant both to everyone.
  ASSERT_EQ(chmod(run.c_str(), 0711), 0);
  ASSERT_EQ(chmod(server->SocketPath().c_str(), 0666), 0);
  int reply[2];
  ASSERT_EQ(pipe(reply), 0);
  pid_t child = fork();
  if (child == 0) {
    close(reply[0]);
    // The group has to change first, since a process that has given up root may no longer change
    // it. The exit codes 2 and 3 tell which step failed.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    MonitorConnection connection;
    if (!connection.Connect(server->SocketPath())) _exit(3);
    connection.Send(FrameType::kWatch);
    std::string got;
    for (int tries = 0; tries < 200 && !connection.Closed(); ++tries) {
      for (Frame& frame : connection.Receive()) got += frame.type + frame.payload + "\n";
      usleep(10000);
    }
    (void)!write(reply[1], got.data(), got.size());
    // _exit skips destructors, so the child does not remove the directory and socket the parent is
    // still using.
    _exit(0);
  }
  // With the parent's write end closed, read reports end of file if the child exits without
  // writing.
  close(reply[1]);
  // The child waits for an answer from the server in this process, so the parent must keep
  // servicing it and may only poll for the exit.
  for (int tries = 0; tries < 200; ++tries) {
    server->Service();
    usleep(10000);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      break;
    }
  }
  char buffer[512] = {};
  ssize_t got = read(reply[0], buffer, sizeof(buffer) - 1);
  close(reply[0]);
  ASSERT_GT(got, 0);
  // The child writes each frame as its type and then its payload, so this expects an E frame whose
  // text starts with Refused.
  EXPECT_EQ(std::string(buffer).rfind("ERefused", 0), 0u) << buffer;
  EXPECT_EQ(server->MonitorCount(), 0u);
}

}  // namespace
}  // namespace vistrels::testing
