#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>

#include "line/stdio_line.h"
#include "support/descriptor_pairs.h"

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
// WILL ECHO, WILL SGA, DO SGA, WILL BINARY, DO BINARY and a client's acceptance.
const std::string kOffers = "\xff\xfb\x01\xff\xfb\x03\xff\xfd\x03\xff\xfb\0\xff\xfd\0"s;
const std::string kAcceptance = "\xff\xfd\x01\xff\xfd\x03\xff\xfb\x03\xff\xfd\0\xff\xfb\0"s;

std::string ReadAll(Line& line) {
  std::string got;
  while (line.CharWaiting()) got += static_cast<char>(line.ReadChar());
  return got;
}

// The line on one end of a socket, the caller's telnet client on the other,
// as a BBS that hands its door the connection's socket. The client's
// acceptance of the door's offers is already on its way when the line opens.
struct SocketLine : ::testing::Test {
  Fd caller, door;
  std::unique_ptr<StdioLine> line;
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    caller.Reset(fds[0]);
    door.Reset(fds[1]);
    line = std::make_unique<StdioLine>(door.get(), door.get());
    WriteAll(caller.get(), kAcceptance);
    ASSERT_EQ(line->Open(kFossil), kFossilAnswer);
    ASSERT_EQ(ReadFor(caller.get(), kOffers.size()), kOffers);
  }
  std::string Receive(size_t count) {
    std::string got;
    WaitUntil([&] { return (got += ReadAll(*line)).size() >= count; });
    return got;
  }
};

// DOOR32.SYS hands the door the socket by number while standard input and
// output are something else: the line runs on that one descriptor both ways,
// with the same telnet as a socket on standard input.
TEST(HandedOverSocket, CarriesTheCallBothWaysWithTelnet) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  Fd caller(fds[0]), door(fds[1]);
  Pipe stdin_pipe, stdout_pipe;
  StdioLine line(stdin_pipe.read.get(), stdout_pipe.write.get());
  WriteAll(caller.get(), kAcceptance);
  PortSettings settings{.fossil = true, .descriptor = door.get()};
  ASSERT_EQ(line.Open(settings), kFossilAnswer);
  ASSERT_EQ(ReadFor(caller.get(), kOffers.size()), kOffers);
  WriteAll(caller.get(), "q\r\0"s);
  std::string got;
  WaitUntil([&] { return (got += ReadAll(line)).size() >= 2; });
  EXPECT_EQ(got, "q\r");
  line.Send("menu\xff");
  line.Flush();
  EXPECT_EQ(ReadFor(caller.get(), 6), "menu\xff\xff");
  EXPECT_EQ(ReadFor(stdout_pipe.read.get(), 1, 0.05), "") << "nothing on standard output";
}

TEST_F(SocketLine, OffersOnlyOnceAcrossReattach) {
  line->Close();
  ASSERT_EQ(line->Open(kFossil), kFossilAnswer);
  line->Send("x");
  line->Flush();
  EXPECT_EQ(ReadFor(caller.get(), 2, 0.3), "x");
}

TEST_F(SocketLine, WhatTheCallerTypesWhileNegotiatingIsKept) {
  Fd other_caller, other_door;
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  other_caller.Reset(fds[0]);
  other_door.Reset(fds[1]);
  StdioLine other(other_door.get(), other_door.get());
  WriteAll(other_caller.get(), "ab" + kAcceptance + "c\r\n"s);
  ASSERT_EQ(other.Open(kFossil), kFossilAnswer);
  std::string got;
  WaitUntil([&] { return (got += ReadAll(other)).size() >= 4; });
  EXPECT_EQ(got, "abc\r");
}

TEST_F(SocketLine, Utf8CallerGetsGlyphsAndTypesCp437) {
  line->SetCharset(CallerCharset::kUtf8);
  line->Send("\xda\xc4\xbf\xff");  // a box corner, line, corner and CP437's 255
  line->Flush();
  EXPECT_EQ(ReadFor(caller.get(), 11), "\u250c\u2500\u2510\u00a0");
  WriteAll(caller.get(), "\xc3");  // é split between two reads
  EXPECT_FALSE(WaitUntil([&] { return line->CharWaiting(); }, 0.1));
  WriteAll(caller.get(), "\xa9\xe2\x82\xac!");  // é, a euro sign (not in CP437), !
  EXPECT_EQ(Receive(2), "\x82!");
}

TEST_F(SocketLine, CommandsNeverReachTheDoor) {
  WriteAll(caller.get(), "y" + kNawsReport + "\xff\xff\xb3\r\0"s);
  EXPECT_EQ(Receive(4), "y\xff\xb3\r");
}

TEST_F(SocketLine, ReadOfOnlyCommandsLeavesNothingWaiting) {
  WriteAll(caller.get(), kNawsReport);
  EXPECT_TRUE(WaitUntil([&] {
    line->CharWaiting();
    pollfd entry{door.get(), POLLIN, 0};
    return poll(&entry, 1, 0) == 0;  // the line has read the report
  }));
  EXPECT_FALSE(line->CharWaiting());
  EXPECT_FALSE(line->InputBuffered());
  EXPECT_EQ(line->ReadChar(), 0);
  EXPECT_FALSE(line->NoCarrier());
}

TEST_F(SocketLine, CommandSplitAcrossReadsIsStillRemoved) {
  WriteAll(caller.get(), "a" + kNawsReport.substr(0, 4));
  EXPECT_EQ(Receive(1), "a");
  WriteAll(caller.get(), kNawsReport.substr(4) + "b");
  EXPECT_EQ(Receive(1), "b");
}

TEST_F(SocketLine, LineEndAndCommandSplitAtABlocksEndAreStillOneEnterAndRemoved) {
  std::string first(DescriptorLine::kInputBlock - 1, 'x'),
      second(DescriptorLine::kInputBlock - 6, 'v');
  // CR ends the first block's read and its LF begins the next one's.
  WriteAll(caller.get(), first + "\r\n" + second + kNawsReport + "\r\0y"s);
  std::string expected = first + "\r" + second + "\ry";
  EXPECT_EQ(Receive(expected.size()), expected);
}

TEST_F(SocketLine, CommandSplitAcrossReattachIsStillRemoved) {
  WriteAll(caller.get(), "a" + kNawsReport.substr(0, 4));
  EXPECT_EQ(Receive(1), "a");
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
  line->EnableCarrierEvent(true);
  caller.Close();
  EXPECT_TRUE(WaitUntil([&] { return line->NoCarrier(); }));
  EXPECT_FALSE(line->CharWaiting());
  EXPECT_TRUE(line->TakeCarrierEvent());
}

TEST(StdioLineOnSocket, TelnetOffLeavesEveryByteAlone) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  Fd caller(fds[0]), door(fds[1]);
  StdioLine line(door.get(), door.get());
  ASSERT_EQ(line.Open({.fossil = true, .telnet = false}), kFossilAnswer);
  WriteAll(caller.get(), kNawsReport + "\r\0"s);
  std::string got;
  WaitUntil([&] { return (got += ReadAll(line)).size() >= kNawsReport.size() + 2; });
  EXPECT_EQ(got, kNawsReport + "\r\0"s);
  line.Send("\xff");
  line.Flush();
  EXPECT_EQ(ReadFor(caller.get(), 2, 0.3), "\xff");  // nothing offered, nothing doubled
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
  EXPECT_EQ(ReadFor(from_line.read.get(), 2, 0.3), "\xff");
}

}  // namespace
}  // namespace vistrels
