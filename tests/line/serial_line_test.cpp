/*
 * Drives SerialLine over a pair of ptys that a socat child process joins like a cable. SetUp
 * starts socat, waits for its two links and names one of them as COM 2; the line opens that end
 * while the test reads and writes the other. Ending socat stands for a hang-up. The tests cover
 * bytes in both directions, the terminal settings during and after use, closing and reopening
 * within a call, and loss of carrier. Choosing a device path and a device that will not open are
 * tested without the cable.
 */
#include "line/serial_line.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/descriptor_pairs.h"

namespace vistrels {
namespace {

using testing::Fd;
using testing::ReadFor;
using testing::SettingsOf;
using testing::WaitUntil;
using testing::WriteAll;

// Port numbers count from 1 and ttyS devices from 0, so port 4 is /dev/ttyS3. A device named for
// the port wins, but a name given to another port has no effect. Port 0 has no default and yields
// an empty path unless it is named.
TEST(SerialDevicePath, ComPortNamesTtySUnlessADeviceIsNamedForIt) {
  struct Case {
    int port;
    ComDevices named;
    std::string path;
  } cases[] = {
      {1, {}, "/dev/ttyS0"},
      {4, {}, "/dev/ttyS3"},
      {2, {{2, "/dev/ttyUSB0"}}, "/dev/ttyUSB0"},
      {2, {{1, "/dev/ttyUSB0"}}, "/dev/ttyS1"},
      {0, {}, ""},
      {0, {{0, "/dev/pts/9"}}, "/dev/pts/9"},
  };
  for (const Case& c : cases) EXPECT_EQ(SerialDevicePath(c.port, c.named), c.path) << c.port;
}

// Two ptys joined by socat, like a null-modem cable: the line opens one end
// by its link, the test talks on the other.
class SocatCable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side from sharing links.
    directory_ = std::filesystem::temp_directory_path() /
                 ("vistrels-serial-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    line_end_ = (directory_ / "com").string();
    far_end_ = (directory_ / "far").string();
    socat_ = fork();
    if (socat_ == 0) {
      std::string a = "pty,raw,echo=0,link=" + line_end_, b = "pty,raw,echo=0,link=" + far_end_;
      execlp("socat", "socat", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
      // Reached only if socat could not be started. The child must end here, or it would go on as
      // a second copy of the test program; _exit also skips the exit handlers and buffered output
      // copied from the parent. The parent notices by the wait for the links running out.
      _exit(127);
    }
    ASSERT_GT(socat_, 0);
    ASSERT_TRUE(WaitUntil([&] { return Exists(line_end_) && Exists(far_end_); }, 5.0))
        << "socat did not make its ptys";
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
    far_.Reset(open(far_end_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    ASSERT_NE(far_.get(), -1);
    named_[2] = line_end_;
  }

  // GoogleTest calls this even when an assertion in SetUp has failed, so it must cope with a socat
  // that never started.
  void TearDown() override {
    StopSocat();
    std::filesystem::remove_all(directory_);
  }

  void StopSocat() {
    // Guards more than a second call: kill with -1 would signal every process the user may signal,
    // and with 0 the test's own process group.
    if (socat_ <= 0) return;
    kill(socat_, SIGTERM);
    // Waiting reaps the child, so socat is really gone, and its ends of the ptys closed, when this
    // returns.
    waitpid(socat_, nullptr, 0);
    socat_ = -1;
  }

  // Once socat has been reaped its pid may belong to another process: forget it.
  bool SocatRunning() {
    if (socat_ <= 0) return false;
    // With WNOHANG a result of 0 means the child still runs; its pid means it has ended and has
    // just been reaped.
    if (waitpid(socat_, nullptr, WNOHANG) == 0) return true;
    socat_ = -1;
    return false;
  }

  static bool Exists(const std::string& path) {
    struct stat info;
    // stat follows the link, so this is true only once the pty behind it exists too.
    return stat(path.c_str(), &info) == 0;
  }

  // Collects until at least `count` bytes are in, or for 2 seconds. It may return fewer or more,
  // which the caller's comparison then shows.
  std::string Received(SerialLine& line, size_t count) {
    std::string got;
    WaitUntil(
        [&] {
          while (line.CharWaiting()) got += static_cast<char>(line.ReadChar());
          return got.size() >= count;
        },
        2.0);
    return got;
  }

  std::filesystem::path directory_;
  std::string line_end_, far_end_;
  pid_t socat_ = -1;
  Fd far_;
  ComDevices named_;
};

constexpr PortSettings kCom2{.com_port = 2};

TEST_F(SocatCable, CarriesBytesBothWaysOnTheNamedDevice) {
  SerialLine line(named_);
  EXPECT_EQ(line.Open(kCom2), 0);
  ASSERT_TRUE(line.IsOpen());
  EXPECT_FALSE(line.NoCarrier());  // a pty has no modem lines: carrier present
  // The length is given because the text holds a NUL: four letters, the NUL and 0xFF make 6 bytes.
  WriteAll(far_.get(), std::string("ping\0\xff", 6));
  EXPECT_EQ(Received(line, 6), std::string("ping\0\xff", 6));
  line.Send("pong\r\n\xb3");
  line.Flush();
  EXPECT_EQ(ReadFor(far_.get(), 7), "pong\r\n\xb3");
}

TEST_F(SocatCable, RawWithBothFlowControlsAndNoHangUpOnClose) {
  // Settings belong to the device and not to a descriptor, so this second one sees what the line
  // changes.
  Fd probe(open(line_end_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
  termios before = SettingsOf(probe.get());
  // Sets the very flags the line has to clear. The pty starts out raw, so without this the checks
  // for no echo and no line editing would pass even if Open did nothing.
  before.c_cflag |= HUPCL;
  before.c_lflag |= ICANON | ECHO;
  tcsetattr(probe.get(), TCSANOW, &before);
  SerialLine line(named_);
  line.Open(kCom2);
  termios open = SettingsOf(probe.get());
  EXPECT_EQ(open.c_cflag & HUPCL, 0u);
  EXPECT_NE(open.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(open.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  EXPECT_EQ(open.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(open.c_oflag & OPOST, 0u);
  // Character size, parity, stop bits and speed must stay as they were found.
  EXPECT_EQ(open.c_cflag & (CSIZE | PARENB | CSTOPB), before.c_cflag & (CSIZE | PARENB | CSTOPB));
  EXPECT_EQ(cfgetospeed(&open), cfgetospeed(&before));
  line.Close();
  termios after = SettingsOf(probe.get());
  termios expected = before;
  // Close puts the earlier settings back except HUPCL, which stays off: with it set, the last
  // close of a real port would drop the modem lines and end the call.
  expected.c_cflag &= ~HUPCL;
  EXPECT_TRUE(testing::SameSettings(after, expected));
}

TEST_F(SocatCable, CloseAndOpenKeepTheCallUp) {
  SerialLine line(named_);
  line.Open(kCom2);
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_TRUE(SocatRunning());
  line.Open(kCom2);
  line.Send("still here");
  line.Flush();
  EXPECT_EQ(ReadFor(far_.get(), 10), "still here");
  WriteAll(far_.get(), "yes");
  EXPECT_EQ(Received(line, 3), "yes");
  EXPECT_FALSE(line.NoCarrier());
}

TEST_F(SocatCable, HangUpIsALostCarrierWithItsEvent) {
  SerialLine line(named_);
  line.Open(kCom2);
  line.EnableCarrierEvent(true);
  // When socat ends, the master sides of the ptys close, which hangs up the line's end.
  StopSocat();
  EXPECT_TRUE(WaitUntil([&] { return line.NoCarrier(); }));
  line.CharWaiting();
  EXPECT_TRUE(line.TakeCarrierEvent());
}

// Open does not report the failure: it returns 0 and the line counts as open, but with no carrier.
// Send and Flush must still return, and Close clears the lost carrier.
TEST(SerialLine, ADeviceThatCannotBeOpenedIsALostCarrier) {
  SerialLine line(ComDevices{{1, "/nonexistent/vistrels-port"}});
  line.EnableCarrierEvent(true);
  EXPECT_EQ(line.Open({.com_port = 1}), 0);
  EXPECT_TRUE(line.IsOpen());
  EXPECT_TRUE(line.NoCarrier());
  line.Send("nobody");
  line.Flush();
  EXPECT_TRUE(line.TakeCarrierEvent());
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_FALSE(line.NoCarrier());
}

}  // namespace
}  // namespace vistrels
