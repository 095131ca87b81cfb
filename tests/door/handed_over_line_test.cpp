// DOOR32.SYS's handle checked before the call goes on it: a socket for a
// telnet call, a terminal for a serial one; anything else, or -1, falls back
// to standard input and output and says so in the log. Comm type 0 is a
// local call unless the door entry runs the door in FOSSIL mode.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "door/door_files.h"
#include "door/door_init.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

enum class Handle { kSocket, kTerminal, kRegularFile, kClosed, kMinusOne };

// A descriptor of the kind asked for, open for the test's length (closed
// ones aside); its number goes on DOOR32.SYS line 2.
class HandleOfKind {
 public:
  explicit HandleOfKind(Handle kind) {
    int fds[2] = {-1, -1};
    switch (kind) {
      case Handle::kSocket: socketpair(AF_UNIX, SOCK_STREAM, 0, fds); break;
      case Handle::kTerminal: openpty(&fds[1], &fds[0], nullptr, nullptr, nullptr); break;
      case Handle::kRegularFile:
        file_ = std::tmpfile();
        fds[0] = fileno(file_);
        break;
      case Handle::kClosed:
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
        close(fds[0]);
        break;
      case Handle::kMinusOne: break;
    }
    number_ = fds[0];
    other_ = fds[1];
  }
  ~HandleOfKind() {
    if (file_) {
      std::fclose(file_);
    } else if (number_ >= 0 && other_ >= 0) {
      close(number_);
    }
    if (other_ >= 0) close(other_);
  }
  int number() const { return number_; }

 private:
  int number_ = -1, other_ = -1;
  FILE* file_ = nullptr;
};

struct HandoverCase {
  const char* name;
  const char* comm_type;
  Handle handle;
  const char* options;  // after the configuration path
  bool local;
  bool on_handle;      // the line opens on the handed-over descriptor
  const char* logged;  // in TREVANE.ERR, or "" for nothing
};

const HandoverCase kCases[] = {
    {"TelnetOnASocket", "2", Handle::kSocket, "", false, true, ""},
    {"SerialOnATerminal", "1", Handle::kTerminal, "", false, true, ""},
    {"TelnetOnAClosedHandle", "2", Handle::kClosed, "", false, false,
     "is no open descriptor; the call is on standard input and output"},
    {"TelnetOnARegularFile", "2", Handle::kRegularFile, "", false, false, "telnet handle"},
    {"TelnetWithHandleMinusOne", "2", Handle::kMinusOne, " /FD", false, false,
     "telnet handle -1 is no open descriptor"},
    {"SerialOnASocket", "1", Handle::kSocket, "", false, false, "is a socket"},
    {"UnknownCommType", "7", Handle::kSocket, "", false, false, "comm type unknown"},
    {"LocalCall", "0", Handle::kMinusOne, "", true, false, ""},
    {"CommTypeZeroForAStdioDoor", "0", Handle::kMinusOne, " /FD", false, false, ""},
};

class HandedOverLineTest : public ::testing::TestWithParam<HandoverCase> {};

TEST_P(HandedOverLineTest, ChecksTheHandleBeforeTheCallGoesOnIt) {
  const HandoverCase& test = GetParam();
  HandleOfKind handle(test.handle);
  DoorFixture f;
  f.dir.Write("DOOR.CFG", ConfigFile("NODE1\\DOOR32.SYS"));
  f.dir.Write("NODE1/door32.sys",
              JoinCrLf({"", test.comm_type, std::to_string(handle.number()), "38400", "Mystic", "1",
                        "Ann Lee", "Ann", "20", "30", "1", "2"}));
  f.UseCommandLine(std::string("DOOR.CFG") + test.options);
  DoorInit(f.door);
  EXPECT_EQ(f.door.caller.local_flag, test.local);
  EXPECT_EQ(f.line.IsOpen(), !test.local);
  if (!test.local) {
    EXPECT_TRUE(f.line.last_settings.fossil);
    EXPECT_EQ(f.line.last_settings.descriptor, test.on_handle ? handle.number() : -1);
  }
  std::string log = f.dir.Exists("TREVANE.ERR") ? f.dir.Read("TREVANE.ERR") : "";
  if (*test.logged) {
    EXPECT_NE(log.find(test.logged), std::string::npos) << log;
  } else {
    EXPECT_EQ(log, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Door32, HandedOverLineTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vistrels::testing
