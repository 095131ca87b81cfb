// The stdio line speaking RLogin and a door server's telnet on real
// descriptors: the start answered and its login given, the data after it,
// output unescaped, a broken or unfinished start refused, and telnet on pipes.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <thread>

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

constexpr PortSettings kRlogin{.fossil = true, .protocol = LineProtocol::kRlogin};

std::string ReadAll(Line& line) {
  std::string got;
  while (line.CharWaiting()) got += static_cast<char>(line.ReadChar());
  return got;
}

struct SocketPair {
  SocketPair() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
    caller.Reset(fds[0]);
    door.Reset(fds[1]);
  }
  Fd caller, door;
};

TEST(RloginLine, AnswersTheStartAndCarriesTheCall) {
  SocketPair pair;
  StdioLine line(pair.door.get(), pair.door.get());
  WriteAll(pair.caller.get(), "\0bob\0[ABC]John\0ansi/9600\0Q\r\n\xff\xffss\0\x19\0\x50\0\0\0\0Y"s);
  ASSERT_EQ(line.Open(kRlogin), kFossilAnswer);
  EXPECT_EQ(ReadFor(pair.caller.get(), 1), "\0"s) << "the start answered";
  LineLogin login = line.Login();
  EXPECT_EQ(login.source, LineLogin::Source::kRlogin);
  EXPECT_EQ(login.client_user, "bob");
  EXPECT_EQ(login.server_user, "[ABC]John");
  EXPECT_EQ(login.terminal, "ansi/9600");
  std::string got;
  WaitUntil([&] { return (got += ReadAll(line)).size() >= 3; });
  EXPECT_EQ(got, "Q\rY");
  line.Send("menu\xff");
  line.Flush();
  EXPECT_EQ(ReadFor(pair.caller.get(), 5), "menu\xff") << "no telnet escaping";
  line.Close();
  ASSERT_EQ(line.Open(kRlogin), kFossilAnswer);
  EXPECT_EQ(ReadFor(pair.caller.get(), 1, 0.05), "") << "one answer to one start";
}

TEST(RloginLine, ABrokenStartIsRefusedAndNeverAnswered) {
  SocketPair pair;
  StdioLine line(pair.door.get(), pair.door.get());
  WriteAll(pair.caller.get(), "bob\0John\0ansi\0"s);
  ASSERT_EQ(line.Open(kRlogin), kFossilAnswer);
  EXPECT_EQ(line.Login().source, LineLogin::Source::kRefused);
  EXPECT_EQ(line.Login().refusal, "the RLogin start does not begin with a NUL");
  EXPECT_EQ(ReadFor(pair.caller.get(), 1, 0.05), "");
  EXPECT_EQ(ReadAll(line), "");
}

TEST(RloginLine, AStartCutShortByAHangUpIsRefused) {
  SocketPair pair;
  StdioLine line(pair.door.get(), pair.door.get());
  WriteAll(pair.caller.get(), "\0bob\0[ABC]Jo"s);
  pair.caller.Close();
  ASSERT_EQ(line.Open(kRlogin), kFossilAnswer);
  EXPECT_EQ(line.Login().refusal, "the line ended before the RLogin start was whole");
}

// A telnet client on the caller's end of a pipe pair: it accepts the door's
// offers, and NEW-ENVIRON when asked, then sends its USER when asked for it.
void AnswerAsATelnetClient(int from_door, int to_door) {
  std::string seen;
  auto await = [&](const std::string& bytes) {
    WaitUntil(
        [&] { return (seen += ReadFor(from_door, 1, 0.01)).find(bytes) != std::string::npos; },
        5.0);
  };
  await("\xff\xfd\0"s);  // the last offer, DO BINARY
  WriteAll(to_door, "\xff\xfd\x01\xff\xfd\x03\xff\xfb\x03\xff\xfd\0\xff\xfb\0"s);
  await("\xff\xfd\x27");
  WriteAll(to_door, "\xff\xfb\x27");
  await("\xff\xfa\x27\x01\0USER\xff\xf0"s);
  WriteAll(to_door, "\xff\xfa\x27\0\0USER\x01[ABC]Ann\xff\xf0"s);
}

TEST(DoorServerTelnetLine, SpeaksTelnetOnPipesAndAsksForTheUser) {
  Pipe to_door, from_door;
  StdioLine line(to_door.read.get(), from_door.write.get());
  std::thread client(AnswerAsATelnetClient, from_door.read.get(), to_door.write.get());
  PortSettings settings{.fossil = true, .protocol = LineProtocol::kTelnet, .ask_user = true};
  ASSERT_EQ(line.Open(settings), kFossilAnswer);
  client.join();
  EXPECT_EQ(line.Login().source, LineLogin::Source::kTelnetUser);
  EXPECT_EQ(line.Login().server_user, "[ABC]Ann");
}

}  // namespace
}  // namespace vistrels
