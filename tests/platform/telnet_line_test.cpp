/*
 * Runs the telnet handling through a whole StdioLine, with real descriptors in place of byte
 * strings. On a socket, commands are removed from what the caller sends, refusals are written back
 * and outgoing 0xFF bytes are doubled; on a pair of pipes the bytes pass untouched. Data may take
 * a moment to arrive, so the tests poll with WaitUntil instead of reading once.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>

#include "descriptor_pairs.h"
#include "platform/stdio_line.h"

namespace vistrels {
namespace {

using namespace std::string_literals;
using testing::Fd;
using testing::Pipe;
using testing::ReadFor;
using testing::WaitUntil;
using testing::WriteAll;

constexpr PortSettings kFossil{.fossil = true};
const std::string kNawsReport = "\xff\xfa\x1f\0\x50\0\x18\xff\xf0"s;

// Empties what is waiting now and returns without blocking, so the result may be empty or partial.
std::string ReadAll(Line& line) {
  std::string got;
  while (line.CharWaiting()) got += static_cast<char>(line.ReadChar());
  return got;
}

// The line on one end of a socket, the caller's telnet client on the other,
// as a BBS that hands its door the connection's socket.
struct SocketLine : ::testing::Test {
  // Declared before the line, so they are destroyed after it and the line can still use its
  // descriptor while it closes.
  Fd caller, door;
  std::unique_ptr<StdioLine> line;
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    caller.Reset(fds[0]);
    door.Reset(fds[1]);
    line = std::make_unique<StdioLine>(door.get(), door.get());
    ASSERT_EQ(line->Open(kFossil), kFossilAnswer);
  }
  // Gathers input over repeated tries until at least count bytes are there. If the wait runs out
  // it returns what came, and the caller's comparison then shows the shortfall.
  std::string Receive(size_t count) {
    std::string got;
    WaitUntil([&] { return (got += ReadAll(*line)).size() >= count; });
    return got;
  }
};

TEST_F(SocketLine, CommandsNeverReachTheDoor) {
  WriteAll(caller.get(), "y" + kNawsReport + "\xff\xff\xb3\r\0"s);
  EXPECT_EQ(Receive(5), "y\xff\xb3\r\0"s);
}

TEST_F(SocketLine, ReadOfOnlyCommandsLeavesNothingWaiting) {
  WriteAll(caller.get(), kNawsReport);
  EXPECT_TRUE(WaitUntil([&] {
    // Called for its side effect of reading the socket. The poll after it, with no wait, succeeds
    // once the report has been taken in, so the checks below do not run too early.
    line->CharWaiting();
    pollfd entry{door.get(), POLLIN, 0};
    return poll(&entry, 1, 0) == 0;  // the line has read the report
  }));
  EXPECT_FALSE(line->CharWaiting());
  EXPECT_FALSE(line->InputBuffered());
  EXPECT_EQ(line->ReadChar(), 0);
  // A read that yields no data after filtering must not be mistaken for the end of the connection.
  EXPECT_FALSE(line->NoCarrier());
}

TEST_F(SocketLine, CommandSplitAcrossReadsIsStillRemoved) {
  // The first four bytes end inside the report, before its 0x50. A filter that forgot its place
  // would pass that byte on as the letter "P".
  WriteAll(caller.get(), "a" + kNawsReport.substr(0, 4));
  EXPECT_EQ(Receive(1), "a");
  WriteAll(caller.get(), kNawsReport.substr(4) + "b");
  EXPECT_EQ(Receive(1), "b");
}

TEST_F(SocketLine, CommandSplitAcrossReattachIsStillRemoved) {
  WriteAll(caller.get(), "a" + kNawsReport.substr(0, 4));
  EXPECT_EQ(Receive(1), "a");
  // Closing and opening again must keep the half-read command, because the caller's stream goes on
  // where it was.
  line->Close();
  ASSERT_EQ(line->Open(kFossil), kFossilAnswer);
  WriteAll(caller.get(), kNawsReport.substr(4) + "b");
  EXPECT_EQ(Receive(1), "b");
}

TEST_F(SocketLine, SendDoubles0xFF) {
  line->Send("\xdb\xffx");
  line->Flush();
  EXPECT_EQ(ReadFor(caller.get(), 4), "\xdb\xff\xffx");
}

TEST_F(SocketLine, RefusalsGoBackToTheCaller) {
  WriteAll(caller.get(), "\xff\xfb\x1fz");  // WILL NAWS
  EXPECT_EQ(Receive(1), "z");
  EXPECT_EQ(ReadFor(caller.get(), 3), "\xff\xfe\x1f");  // DONT NAWS
}

TEST_F(SocketLine, CallerHangingUpIsALostCarrier) {
  // Switched on before the hang-up, so that the loss leaves an event to take as well as a lost
  // carrier.
  line->EnableCarrierEvent(true);
  caller.Close();
  EXPECT_TRUE(WaitUntil([&] { return line->NoCarrier(); }));
  EXPECT_FALSE(line->CharWaiting());
  EXPECT_TRUE(line->TakeCarrierEvent());
}

TEST(StdioLineOnPipes, NothingIsFiltered) {
  Pipe to_line, from_line;
  StdioLine line(to_line.read.get(), from_line.write.get());
  ASSERT_EQ(line.Open(kFossil), kFossilAnswer);
  WriteAll(to_line.write.get(), kNawsReport);
  std::string got;
  WaitUntil([&] { return (got += ReadAll(line)).size() >= kNawsReport.size(); });
  EXPECT_EQ(got, kNawsReport);
  line.Send("\xff");
  line.Flush();
  // Asks for two bytes although one is expected: a doubled 0xFF would show up within the 0.3
  // seconds.
  EXPECT_EQ(ReadFor(from_line.read.get(), 2, 0.3), "\xff");
}

}  // namespace
}  // namespace vistrels
