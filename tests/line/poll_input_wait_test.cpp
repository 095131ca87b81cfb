/*
 * Checks that waiting for input sleeps in the kernel yet ends as soon as a caller byte, a local
 * key or a monitor's key is there. The fixture puts pipes behind a real StdioLine and a stub
 * terminal, and hands both to PollInputWait. Tests then compare the wall time of a wait with the
 * CPU time it used: a long wall time with almost no CPU time means it blocked rather than spun.
 * Input already held in a buffer is covered apart from input in a descriptor, since poll cannot
 * see the former.
 */
#include "line/poll_input_wait.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "line/stdio_line.h"
#include "monitor/monitor_server.h"
#include "support/descriptor_pairs.h"
#include "support/harness.h"
#include "support/monitor_watcher.h"

namespace vistrels {
namespace {

using testing::Pipe;
using testing::WriteAll;

// Counts the CPU time of the whole process, all threads included, so work done on a helper thread
// would show up too.
double CpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return used.tv_sec + used.tv_nsec / 1e9;
}

// A keyboard whose keys arrive on a pipe.
class PipeTerminal : public SysopTerminal {
 public:
  // The descriptor is borrowed: the fixture's keyboard pipe owns it and must outlive the terminal.
  explicit PipeTerminal(int fd) : fd_(fd) {}
  void Render(const PcScreen&) override {}
  std::string ReadKey() override { return ""; }
  int PollFd() const override { return fd_; }
  bool KeyBuffered() const override { return buffered; }
  void Suspend() override {}
  void Resume() override {}
  void RunShell() override {}
  // Set by a test to claim a key that has been read but not yet taken, with nothing in the pipe.
  bool buffered = false;

 private:
  int fd_;
};

// Members are built in the order they are declared and destroyed in reverse. The pipes must stay
// first and `wait` last, because each later member uses the ones before it.
struct WaitFixture : ::testing::Test {
  Pipe caller, keyboard, unused;
  StdioLine line{caller.read.get(), unused.write.get()};
  PipeTerminal terminal{keyboard.read.get()};
  PollInputWait wait{line, &terminal};
  void SetUp() override { ASSERT_EQ(line.Open({.fossil = true}), kFossilAnswer); }

  /// Wall seconds the wait took.
  double Timed(double max_seconds) {
    auto start = std::chrono::steady_clock::now();
    wait.WaitForInput(max_seconds);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

TEST_F(WaitFixture, BlocksForTheTimeoutWithoutUsingTheCpu) {
  double cpu = CpuSeconds();
  EXPECT_GE(Timed(0.4), 0.39);
  EXPECT_LT(CpuSeconds() - cpu, 0.02);
}

TEST_F(WaitFixture, WakesAtOnceForACallerByteOrAKey) {
  for (int fd : {caller.write.get(), keyboard.write.get()}) {
    std::thread writer([fd] {
      // The delay lets the wait begin before the byte is written; the lower bound of 0.09 s below
      // then shows that it really blocked.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      WriteAll(fd, "x");
    });
    double took = Timed(10);
    writer.join();
    EXPECT_GE(took, 0.09);
    EXPECT_LT(took, 2.0);  // far below the 10 s limit
    char drained;
    // The wait reports input without consuming the byte, so one is still there to read. It must be
    // drained, or the second round would find the caller's pipe readable and return at once.
    ASSERT_EQ(read(fd == caller.write.get() ? caller.read.get() : keyboard.read.get(), &drained, 1),
              1);
  }
}

TEST_F(WaitFixture, ReturnsAtOnceWhileInputIsBuffered) {
  WriteAll(caller.write.get(), "ab");
  ASSERT_TRUE(testing::WaitUntil([&] { return line.CharWaiting(); }));
  line.ReadChar();  // "b" stays in the line's buffer, not in the pipe
  EXPECT_LT(Timed(10), 0.1);
  // Empties the line's buffer, so that only the terminal's flag can end the next wait early.
  line.ReadChar();
  terminal.buffered = true;
  EXPECT_LT(Timed(10), 0.1);
}

// With no descriptor to poll, the wait must still last its full time; returning early would make a
// caller's loop spin.
TEST(PollInputWait, WithNothingToWaitOnSleepsTheTimeout) {
  StdioLine never_opened;
  PollInputWait wait(never_opened, nullptr);
  auto start = std::chrono::steady_clock::now();
  double cpu = CpuSeconds();
  wait.WaitForInput(0.3);
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.29);
  EXPECT_LT(CpuSeconds() - cpu, 0.02);
}

TEST_F(WaitFixture, ServesMonitorsWhileWaitingAndWakesOnlyForTheirKeys) {
  testing::TempDir dir;
  MonitorServer monitor(dir.path() + "/run");
  ASSERT_TRUE(monitor.Offer(1));
  wait.SetMonitor(&monitor);
  testing::Watcher watcher;
  ASSERT_TRUE(watcher.Attach(monitor.SocketPath()));
  double cpu = CpuSeconds();
  // The watcher connected before the wait began, so its arrival is handled inside the wait, which
  // must then carry on to the full 0.3 s.
  EXPECT_GE(Timed(0.3), 0.29) << "a monitor arriving is no input";
  EXPECT_LT(CpuSeconds() - cpu, 0.02);
  EXPECT_EQ(monitor.MonitorCount(), 1u) << "but it was let in during the wait";
  watcher.Receive();
  EXPECT_TRUE(watcher.holds_keyboard);
  watcher.connection.Send(FrameType::kKey, "k");
  EXPECT_LT(Timed(10), 2.0);
  EXPECT_EQ(monitor.ReadKey(), "k");
}

}  // namespace
}  // namespace vistrels
