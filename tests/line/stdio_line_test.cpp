#include "line/stdio_line.h"

#include <gtest/gtest.h>

#include "line/caller_keys.h"
#include "line/poll_input_wait.h"
#include "support/descriptor_pairs.h"

namespace vistrels {
namespace {

using testing::Fd;
using testing::Pipe;
using testing::Pty;
using testing::ReadFor;
using testing::WaitUntil;
using testing::WriteAll;

constexpr PortSettings kFossil{.fossil = true};

std::string ReadAll(Line& line) {
  std::string got;
  while (line.CharWaiting()) got += static_cast<char>(line.ReadChar());
  return got;
}

// The line on two pipes, as a BBS that talks to its door through pipes.
struct PipeLine : ::testing::Test {
  Pipe to_line, from_line;
  StdioLine line{to_line.read.get(), from_line.write.get()};
  void SetUp() override {
    ASSERT_EQ(line.Open(kFossil), kFossilAnswer);
    line.EnableCarrierEvent(true);
  }
};

TEST_F(PipeLine, CarriesEveryByteBothWays) {
  WriteAll(to_line.write.get(), std::string("ab\0\xff\r\n", 6));
  std::string got;
  WaitUntil([&] { return (got += ReadAll(line)).size() == 6; });
  EXPECT_EQ(got, std::string("ab\0\xff\r\n", 6));
  line.Send(std::string("\x1b[2J\0\xb3", 6));
  line.Flush();
  EXPECT_EQ(ReadFor(from_line.read.get(), 6), std::string("\x1b[2J\0\xb3", 6));
  EXPECT_FALSE(line.NoCarrier());
  EXPECT_FALSE(line.TakeCarrierEvent());
}

TEST_F(PipeLine, OutputWaitsForAFlushAFullBufferOrTheClose) {
  int far_end = from_line.read.get();
  line.Send("a");
  line.Send("b");
  EXPECT_EQ(ReadFor(far_end, 1, 0.05), "");
  line.Flush();
  EXPECT_EQ(ReadFor(far_end, 2), "ab");
  std::string full(DescriptorLine::kFlushSize, 'x');
  line.Send(full);
  EXPECT_EQ(ReadFor(far_end, full.size()), full);
  line.Send("z");
  line.Close();
  EXPECT_EQ(ReadFor(far_end, 1), "z");
}

TEST_F(PipeLine, AfterAQuietWaitNothingIsReadUntilTheNextWait) {
  PollInputWait wait(line, nullptr);
  wait.WaitForInput(0.01);  // nothing came
  WriteAll(to_line.write.get(), "k");
  EXPECT_FALSE(line.CharWaiting());
  EXPECT_FALSE(line.NoCarrier());
  wait.WaitForInput(1.0);  // returns at once: the byte is there
  EXPECT_TRUE(line.CharWaiting());
  EXPECT_EQ(line.ReadChar(), 'k');
}

TEST_F(PipeLine, EndOfInputIsALostCarrierWithItsEvent) {
  to_line.write.Close();
  EXPECT_TRUE(WaitUntil([&] { return line.NoCarrier(); }));
  EXPECT_FALSE(line.CharWaiting());
  EXPECT_TRUE(line.TakeCarrierEvent());
  EXPECT_EQ(line.PollFd(), -1);  // nothing more to wait for
}

TEST_F(PipeLine, WriteToAClosedConnectionIsALostCarrierNotADeath) {
  from_line.read.Close();
  line.Send("hello");
  line.Flush();
  EXPECT_TRUE(line.NoCarrier());
  EXPECT_TRUE(line.TakeCarrierEvent());
  line.Send("more");  // stops at once
}

TEST_F(PipeLine, PurgeInputDiscardsWhatWaits) {
  // More than a block: some of it read into the line, the rest still on the pipe.
  WriteAll(to_line.write.get(), std::string(3 * DescriptorLine::kInputBlock, 's'));
  WaitUntil([&] { return line.CharWaiting(); });
  EXPECT_EQ(line.ReadChar(), 's');
  line.PurgeInput();
  EXPECT_FALSE(line.InputBuffered());
  EXPECT_FALSE(line.CharWaiting());
  EXPECT_EQ(line.ReadChar(), 0);
  WriteAll(to_line.write.get(), "n");
  EXPECT_TRUE(WaitUntil([&] { return line.CharWaiting(); }));
  EXPECT_EQ(line.ReadChar(), 'n');
}

TEST_F(PipeLine, BytesComeOutInOrderAcrossBlocks) {
  std::string sent;
  for (size_t i = 0; i < 3 * DescriptorLine::kInputBlock + 7; ++i)
    sent += static_cast<char>(i % 251);
  WriteAll(to_line.write.get(), sent);
  std::string got;
  WaitUntil([&] { return (got += ReadAll(line)).size() >= sent.size(); });
  EXPECT_EQ(got, sent);
}

// The input loop's reading: a key from the line and the decoder per pass.
std::string KeysRead(Line& line, size_t keys) {
  CallerKeyDecoder decoder;
  std::string got;
  WaitUntil([&] {
    for (;;) {
      while (!decoder.KeyReady() && line.CharWaiting()) decoder.Push(line.ReadChar(), 0);
      int key = decoder.Take(0);
      if (key == 0) return got.size() >= keys;
      got += key > 255 ? "<" + std::to_string(key) + ">" : std::string(1, static_cast<char>(key));
    }
  });
  return got;
}

TEST_F(PipeLine, AnEscapeSequenceSplitAtTheBlocksEndIsOneKey) {
  std::string before(DescriptorLine::kInputBlock - 1, 'x');
  WriteAll(to_line.write.get(), before + "\x1b[Az");
  EXPECT_EQ(KeysRead(line, before.size() + 8), before + "<18432>z");  // Up, 0x4800
}

// The bytes received before an end of input and how many of them the input
// loop takes (a carrier check, then a key, each pass) before the loss: those
// read with the end are dropped but the first, as the read that finds the end
// follows the one that brought them.
TEST(StdioLine, AnEndRightBehindTheBytesIsFoundAfterTheirFirstKey) {
  struct Case {
    size_t sent, taken;
  } cases[] = {
      {3, 1}, {1, 1}, {2 * DescriptorLine::kInputBlock + 100, 2 * DescriptorLine::kInputBlock + 1}};
  for (const Case& c : cases) {
    Pipe to_line, from_line;
    StdioLine line(to_line.read.get(), from_line.write.get());
    ASSERT_EQ(line.Open(kFossil), kFossilAnswer);
    WriteAll(to_line.write.get(), std::string(c.sent, 'k'));
    to_line.write.Close();
    size_t taken = 0;
    while (!line.NoCarrier()) {
      if (line.CharWaiting() && line.ReadChar() == 'k') ++taken;
    }
    EXPECT_EQ(taken, c.taken) << c.sent << " bytes sent";
  }
}

TEST_F(PipeLine, CloseDetachesAndOpenReattaches) {
  line.Close();
  EXPECT_FALSE(line.IsOpen());
  EXPECT_FALSE(line.NoCarrier());
  line.Send("lost");  // nothing while closed
  EXPECT_EQ(line.Open(kFossil), kFossilAnswer);
  WriteAll(to_line.write.get(), "x");
  EXPECT_TRUE(WaitUntil([&] { return line.CharWaiting(); }));
  line.Send("y");
  line.Flush();
  EXPECT_EQ(ReadFor(from_line.read.get(), 1), "y");
}

TEST(StdioLine, AnswersOnlyWhenBothDescriptorsAreOpen) {
  Pipe pipe;
  Fd closed(dup(pipe.read.get()));
  int closed_fd = closed.get();
  closed.Close();
  StdioLine no_output(pipe.read.get(), closed_fd);
  EXPECT_EQ(no_output.Open(kFossil), 0);
  EXPECT_FALSE(no_output.IsOpen());
  EXPECT_FALSE(no_output.NoCarrier());
  StdioLine no_input(closed_fd, pipe.write.get());
  EXPECT_EQ(no_input.Open(kFossil), 0);
}

TEST(StdioLine, PtyIsRawWhileOpenOrDetachedAndAsFoundWhenGivenBack) {
  Pty pty;
  int slave = pty.slave.get();
  termios before = testing::SettingsOf(slave);
  int flags_before = fcntl(slave, F_GETFL);
  StdioLine line(slave, slave);
  ASSERT_EQ(line.Open(kFossil), kFossilAnswer);
  termios raw = testing::SettingsOf(slave);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_NE(fcntl(slave, F_GETFL) & O_NONBLOCK, 0);

  WriteAll(pty.master.get(), "a\r");
  std::string got;
  WaitUntil([&] { return (got += ReadAll(line)).size() == 2; });
  EXPECT_EQ(got, "a\r");  // no CR to LF on input
  line.Send("b\n");
  line.Flush();
  EXPECT_EQ(ReadFor(pty.master.get(), 3, 0.3), "b\n");  // no LF to CR LF on output

  // Detached (the idle re-open), the caller's keys are not echoed or
  // edited by the kernel, and Ctrl-C stays a byte instead of a signal.
  line.Close();
  EXPECT_TRUE(testing::SameSettings(testing::SettingsOf(slave), raw));
  WriteAll(pty.master.get(), "k\x03");
  EXPECT_EQ(ReadFor(pty.master.get(), 1, 0.3), "");
  EXPECT_EQ(line.Open(kFossil), kFossilAnswer);  // the connection is still there
  got.clear();
  WaitUntil([&] { return (got += ReadAll(line)).size() == 2; });
  EXPECT_EQ(got, "k\x03");
  line.Send("c");
  line.Flush();
  EXPECT_EQ(ReadFor(pty.master.get(), 1), "c");

  line.GiveBack();
  EXPECT_TRUE(testing::SameSettings(testing::SettingsOf(slave), before));
  EXPECT_EQ(fcntl(slave, F_GETFL), flags_before);
}

TEST(StdioLine, ThePtyIsAsFoundOnceTheLineGoes) {
  Pty pty;
  int slave = pty.slave.get();
  termios before = testing::SettingsOf(slave);
  int flags_before = fcntl(slave, F_GETFL);
  {
    StdioLine line(slave, slave);
    ASSERT_EQ(line.Open(kFossil), kFossilAnswer);
    line.Close();
  }
  EXPECT_TRUE(testing::SameSettings(testing::SettingsOf(slave), before));
  EXPECT_EQ(fcntl(slave, F_GETFL), flags_before);
}

TEST(StdioLine, PtyHangUpIsALostCarrier) {
  Pty pty;
  StdioLine line(pty.slave.get(), pty.slave.get());
  ASSERT_EQ(line.Open(kFossil), kFossilAnswer);
  line.EnableCarrierEvent(true);
  pty.master.Close();
  EXPECT_TRUE(WaitUntil([&] { return line.NoCarrier(); }));
  line.Send("gone");
  line.Flush();
  EXPECT_TRUE(line.TakeCarrierEvent());
}

}  // namespace
}  // namespace vistrels
