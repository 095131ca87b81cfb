// Starts with no caller and second calls on a busy node: each refused before
// the call begins, told to the sysop, logged, with its exit status, and the
// BBS's drop file left as it was.
#include <gtest/gtest.h>

#include <functional>

#include "door/door_files.h"
#include "door/door_init.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

// Stands in for the call itself: a start that should have been refused but gets this far fails
// here.
CallEnd NotReached() {
  ADD_FAILURE() << "the call started";
  return {EndReason::kQuit};
}

// Takes away both ways to a terminal, the one already set and the function that would open
// another. With either left, a local call could still start.
void WithoutTerminal(DoorFixture& f) {
  f.door.out.terminal = nullptr;
  f.door.call.open_local_terminal = [] { return nullptr; };
}

// The told text is compared whole, the log only at its beginning. An empty caller or local_row
// skips that check; it does not prove that nothing was shown.
struct RefusalCase {
  std::string name;
  std::function<void(DoorFixture&)> arrange;  // after a DOOR.SYS call is prepared
  ExitStatus status;
  std::string told;
  std::string logged;     // the start of the log line
  std::string caller;     // what the caller is told; empty: nothing
  std::string local_row;  // the sysop's screen, row 10; empty: not looked at
};

class StartRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StartRefusalTest, IsToldLoggedAndLeavesTheDropFile) {
  const RefusalCase& c = GetParam();
  DoorFixture f;
  // A sound DOOR.SYS call is prepared first, and arrange then spoils one thing, so the refusal has
  // a single cause.
  PrepareDoorSysCall(f);
  c.arrange(f);
  // Read after arrange, because a case may have written its own DOOR.SYS. Taken earlier, the
  // comparison below would fail on the test's own change.
  std::string drop_file = f.dir.Read("DOOR.SYS");
  EXPECT_EQ(f.RunCall(NotReached), c.status);
  // The whole list is compared, so the sysop must be told once and nothing more.
  EXPECT_EQ(f.told, std::vector<std::string>{c.told});
  EXPECT_EQ(f.dir.Read("TREVANE.ERR").rfind(c.logged, 0), 0u) << f.dir.Read("TREVANE.ERR");
  EXPECT_EQ(f.dir.Read("DOOR.SYS"), drop_file) << "nothing written back";
  // Checked for every row, including those where a message was sent to the caller: the line must
  // be closed again after the refusal.
  EXPECT_FALSE(f.line.IsOpen());
  if (!c.caller.empty()) {
    EXPECT_NE(f.line.sent.find(c.caller), std::string::npos) << f.line.sent;
  }
  if (!c.local_row.empty()) {
    EXPECT_NE(f.Row(10).find(c.local_row), std::string::npos);
  }
}

// The exit status tells the causes apart: kExitLine for nobody to play with, kExitNodeBusy for
// nodes held by other calls, kExitConfiguration for locks that cannot be made at all. Only the
// busy rows have words for the caller, who is there and can call again.
INSTANTIATE_TEST_SUITE_P(
    Refusals, StartRefusalTest,
    ::testing::Values(
        RefusalCase{"LocalGameWithoutATerminal",
                    [](DoorFixture& f) {
                      f.UseCommandLine("DOOR.CFG LOCAL");
                      WithoutTerminal(f);
                    },
                    kExitLine,
                    "vistrels: LOCAL: no terminal to play on; a BBS starts the door for its "
                    "caller with /FD",
                    "Trevane: ERROR #  68 ", "", ""},
        RefusalCase{"DropFileLocalCallWithoutATerminal",
                    [](DoorFixture& f) {
                      std::vector<std::string> lines = SampleDoorSysLines();
                      lines[2] = "LOCAL";
                      // Prepares the call again to replace the DOOR.SYS written by the test body;
                      // its third line now says LOCAL in place of a port.
                      PrepareDoorSysCall(f, "", lines);
                      WithoutTerminal(f);
                    },
                    kExitLine,
                    "vistrels: a local call: no terminal to play on; a BBS starts the door for "
                    "its caller with /FD",
                    "Trevane: ERROR #  68 ", "", ""},
        RefusalCase{"FossilLineAtItsEnd", [](DoorFixture& f) { f.line.carrier = false; }, kExitLine,
                    "vistrels: /FD: nobody on the caller's line (standard input and output): "
                    "/dev/null or at its end",
                    "Trevane: ERROR #  68 ", "", ""},
        RefusalCase{"FossilLineNotOpen", [](DoorFixture& f) { f.line.fossil_answers = false; },
                    kExitLine,
                    "vistrels: /FD: the caller's line (standard input and output) is not open",
                    "Trevane: ERROR #  68 ", "", "Fossil driver not initialized!"},
        RefusalCase{"SerialPortWithoutCarrier",
                    [](DoorFixture& f) {
                      // Gives COM1 a device, whose path must then appear in the message to the
                      // sysop.
                      f.environment.variables["VISTRELS_COM1"] = "/dev/ttyUSB7";
                      f.UseCommandLine("DOOR.CFG");  // no /FD: the door drives COM1 itself
                      f.line.carrier = false;
                    },
                    kExitLine,
                    "vistrels: COM1 (/dev/ttyUSB7) cannot be opened or has no carrier; a BBS "
                    "that hands the caller over on a pty or a socket wants /FD (the caller on "
                    "standard input and output)",
                    "Trevane: ERROR #  68 ", "", ""},
        RefusalCase{"BusyNode", [](DoorFixture& f) { f.node_locks.busy = {1}; }, kExitNodeBusy,
                    "vistrels: node 1 is busy: another call holds run/node1.lock",
                    "Trevane: ERROR #  55 ", "This node is in use by another call.", ""},
        RefusalCase{"AllNodesBusy",
                    [](DoorFixture& f) {
                      // Exactly as many busy nodes as --max-nodes allows. With one fewer, the free
                      // node would be taken and the call would start.
                      f.node_locks.busy = {1, 2, 3};
                      f.UseCommandLine("DOOR.CFG /FD --node=auto --max-nodes=3");
                    },
                    kExitNodeBusy, "vistrels: --node=auto: all 3 nodes are busy with other calls",
                    "Trevane: ERROR #  55 ",
                    "\x1b[2J\x1b[1;1fAll 3 nodes are in use.  Please call again later.", ""},
        RefusalCase{"NoNodeCanBeLocked",
                    [](DoorFixture& f) {
                      // A lock that cannot be made differs from a busy one: no node can be picked
                      // under --node=auto, so the start is refused. A call whose node is already
                      // known goes on without the lock, as a later test shows.
                      f.node_locks.unavailable = "run: belongs to another user";
                      f.UseCommandLine("DOOR.CFG /FD --node=auto");
                    },
                    kExitConfiguration,
                    "vistrels: --node=auto: no node can be locked (run: belongs to another user)",
                    "Trevane: ERROR #  75 ", "", ""}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Node 1 is held by another call while the drop file says 7. Claiming the default node in place of
// the drop file's would be refused, and told.
TEST(NodeClaim, ARemoteCallHoldsTheNodeOfItsDropFile) {
  DoorFixture f;
  std::vector<std::string> lines = SampleDoorSysLines();
  lines[4] = "7";  // the node
  PrepareDoorSysCall(f, "", lines);
  f.node_locks.busy = {1};
  DoorInit(f.door);
  EXPECT_EQ(f.node_locks.claimed, std::vector<int>{7});
  EXPECT_TRUE(f.told.empty());
}

// LOCAL on the command line starts without a node, so a busy node 1 does not stop it. A call that
// is local only by its drop file still belongs to a BBS node and claims it.
TEST(NodeClaim, ALocalGameClaimsNoNodeAndACallLocalByItsDropFileDoes) {
  DoorFixture local;
  local.UseCommandLine("DOOR.CFG LOCAL");
  local.node_locks.busy = {1};
  DoorInit(local.door);
  EXPECT_TRUE(local.node_locks.claimed.empty());

  DoorFixture by_drop_file;
  std::vector<std::string> lines = SampleDoorSysLines();
  lines[2] = "LOCAL";
  PrepareDoorSysCall(by_drop_file, "", lines);
  DoorInit(by_drop_file.door);
  EXPECT_EQ(by_drop_file.node_locks.claimed, std::vector<int>{1});
}

// --node=auto: the lowest free node, whose drop file (through %NODE%) is
// read; that node is the call's whatever the drop file says, and it is not
// claimed twice.
TEST(NodeAllocation, TheLowestFreeNodeIsTheCallsAndNamesItsDropFile) {
  DoorFixture f;
  f.dir.Write("DOOR.CFG", ConfigFile("NODE%NODE%/DOOR.SYS"));
  // Every drop file claims to be for node 9, and only the caller's name tells which one was read.
  // The two checks on the caller therefore prove separate things: the node comes from the
  // allocation, the name from NODE3's file.
  for (int node : {1, 2, 3, 4}) {
    std::vector<std::string> lines = SampleDoorSysLines();
    lines[4] = "9";
    lines[10] = "CALLER " + std::to_string(node);
    f.dir.Write("NODE" + std::to_string(node) + "/DOOR.SYS", JoinCrLf(lines));
  }
  // Node 4 is busy too, but the search ends at 3 and never tries it.
  f.node_locks.busy = {1, 2, 4};
  f.UseCommandLine("DOOR.CFG /FD --node=auto");
  DoorInit(f.door);
  // The list holds attempts, refused ones included: 1 and 2 are busy, 3 succeeds. A second claim
  // of 3, or one for the drop file's 9, would make it longer.
  EXPECT_EQ(f.node_locks.claimed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.door.caller.node_number, 3);
  EXPECT_EQ(f.door.caller.user_name, "CALLER 3");
  EXPECT_TRUE(f.told.empty());
}

// The drop file gives the node here, so the lock only guards against a second call on it. Without
// one the call still opens its line and the sysop is told nothing at the start; the log entry is
// the only sign.
TEST(NodeClaim, ANodeWithoutALockIsLoggedAndTheCallRuns) {
  DoorFixture f;
  PrepareDoorSysCall(f);
  f.node_locks.unavailable = "run: belongs to another user";
  DoorInit(f.door);
  EXPECT_TRUE(f.line.IsOpen());
  EXPECT_TRUE(f.told.empty());
  std::string log = f.dir.Read("TREVANE.ERR");
  EXPECT_EQ(
      log.rfind("Trevane: node 1 is not locked (run: belongs to another user); the call runs", 0),
      0u)
      << log;
}

}  // namespace
}  // namespace vistrels::testing
