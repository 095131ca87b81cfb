/*
 * Runs PortLine in both of its modes. In FOSSIL mode it takes over a connection on two given
 * descriptors, here pipes; in direct mode it opens the device named for a COM port, here a pty.
 * The settings passed to Open choose the mode, after which the same calls for reading, sending and
 * carrier serve both. The remaining tests cover the lean rewriting of output, a connection that is
 * not there, and calls on a closed line.
 */
#include "line/port_line.h"

#include <gtest/gtest.h>

#include "support/descriptor_pairs.h"

namespace vistrels {
namespace {

using testing::Pipe;
using testing::Pty;
using testing::ReadFor;
using testing::WaitUntil;
using testing::WriteAll;

TEST(PortLine, FossilModeAttachesToTheConnectionAndPassesOnItsEvent) {
  Pipe to_line, from_line;
  PortLine line(PortLineSettings{}, to_line.read.get(), from_line.write.get());
  EXPECT_EQ(line.Open({.com_port = 1, .fossil = true}), kFossilAnswer);
  line.EnableCarrierEvent(true);
  WriteAll(to_line.write.get(), "k");
  ASSERT_TRUE(WaitUntil([&] { return line.CharWaiting(); }));
  EXPECT_EQ(line.ReadChar(), 'k');
  line.Send("ok");
  line.Flush();
  EXPECT_EQ(ReadFor(from_line.read.get(), 2), "ok");
  // Closing the only write end gives the line an end of file, which it reports as a lost carrier.
  // The event is taken after one more CharWaiting call.
  to_line.write.Close();
  EXPECT_TRUE(WaitUntil([&] { return line.NoCarrier(); }));
  line.CharWaiting();
  EXPECT_TRUE(line.TakeCarrierEvent());
}

TEST(PortLine, LeanOutputUnlessTheSettingTurnsItOff) {
  // Lean output cuts these 34 bytes to 14. Column 1 and the 0 of the erase are defaults and can
  // go. Of the three colour changes only the state at the erase matters, and a cleared row shows
  // just its background, so a single 0;40 is enough.
  const std::string clear_row = "\x1b[3;1f\x1b[0;30;40m\x1b[0m\x1b[1;37;40m\x1b[0K";
  for (bool lean : {true, false}) {
    SCOPED_TRACE(lean);
    Pipe to_line, from_line;
    PortLineSettings settings;
    settings.lean_output = lean;
    PortLine line(settings, to_line.read.get(), from_line.write.get());
    ASSERT_EQ(line.Open({.fossil = true}), kFossilAnswer);
    line.Send(clear_row);
    line.Flush();
    std::string lean_bytes = "\x1b[3H\x1b[0;40m\x1b[K";
    std::string expected = lean ? lean_bytes : clear_row;
    EXPECT_EQ(ReadFor(from_line.read.get(), expected.size()), expected);
  }
}

// Here 0 is a failure, unlike in direct mode, where a successful Open also returns 0.
TEST(PortLine, FossilModeWithoutTheConnectionGetsNoAnswer) {
  PortLine line(PortLineSettings{}, 1000, 1001);  // descriptors that are not open
  EXPECT_EQ(line.Open({.fossil = true}), 0);
  EXPECT_FALSE(line.IsOpen());
}

TEST(PortLine, DirectModeDrivesTheComPortsDevice) {
  Pty pty;
  PortLine line(PortLineSettings{.com_devices = {{3, pty.SlavePath()}}});
  // The return value cannot show success in this mode, so IsOpen is checked as well.
  EXPECT_EQ(line.Open({.com_port = 3}), 0);
  EXPECT_TRUE(line.IsOpen());
  WriteAll(pty.master.get(), "d");
  ASSERT_TRUE(WaitUntil([&] { return line.CharWaiting(); }));
  EXPECT_EQ(line.ReadChar(), 'd');
  line.Send("e");
  line.Flush();
  EXPECT_EQ(ReadFor(pty.master.get(), 1), "e");
}

// Each call must be harmless before any Open. PollFd gives -1, a descriptor that poll skips.
TEST(PortLine, NothingHappensWhileClosed) {
  PortLine line(PortLineSettings{});
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_FALSE(line.NoCarrier());
  EXPECT_FALSE(line.CharWaiting());
  EXPECT_EQ(line.ReadChar(), 0);
  EXPECT_EQ(line.PollFd(), -1);
  line.Send("into the void");
  line.PurgeInput();
}

}  // namespace
}  // namespace vistrels
