// The nodes' lock files: held, busy for another holder, freed when the
// holder goes or is killed, and the lock a start script hands down.
#include "monitor/node_lock_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "support/harness.h"

namespace vistrels::testing {
namespace {

struct NodeLockFilesTest : ::testing::Test {
  TempDir dir;
  std::string run = dir.path() + "/run";
};

TEST_F(NodeLockFilesTest, AHeldNodeIsBusyForOthersUntilItsHolderGoes) {
  auto first = std::make_unique<NodeLockFiles>(run);
  EXPECT_EQ(first->Claim(3).claim, NodeClaim::kHeld);
  NodeLockFiles second(run);
  NodeClaimResult busy = second.Claim(3);
  EXPECT_EQ(busy.claim, NodeClaim::kBusy);
  EXPECT_EQ(busy.detail, run + "/node3.lock");
  EXPECT_EQ(NodeLockFiles(run).Claim(4).claim, NodeClaim::kHeld) << "another node is free";
  first.reset();
  EXPECT_EQ(second.Claim(3).claim, NodeClaim::kHeld);
}

TEST_F(NodeLockFilesTest, AKilledHolderFreesItsNode) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    NodeLockFiles locks(run);
    char held = locks.Claim(1).claim == NodeClaim::kHeld ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(NodeLockFiles(run).Claim(1).claim, NodeClaim::kBusy);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(NodeLockFiles(run).Claim(1).claim, NodeClaim::kHeld);
  close(ready[0]);
  close(ready[1]);
}

// door-node.sh takes the node's lock on descriptor 9 and execs the door.
TEST_F(NodeLockFilesTest, ALockHandedDownOnAnInheritedDescriptorIsTheCallsOwn) {
  std::string reason;
  ASSERT_TRUE(PrepareRunDirectory(run, reason)) << reason;
  int script_fd = open((run + "/node2.lock").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(flock(script_fd, LOCK_EX | LOCK_NB), 0);
  NodeLockFiles door(run);
  EXPECT_EQ(door.Claim(2).claim, NodeClaim::kHeld);
  EXPECT_TRUE(fcntl(script_fd, F_GETFD) & FD_CLOEXEC) << "no child of the door inherits it";
  EXPECT_EQ(NodeLockFiles(run).Claim(2).claim, NodeClaim::kBusy);
}

// --node=auto tries node after node on one NodeLockFiles: each busy one
// stays busy, a lock handed down on any of them is still found.
TEST_F(NodeLockFilesTest, NodesTriedInTurnUntilOneIsHeld) {
  NodeLockFiles other(run);
  ASSERT_EQ(other.Claim(1).claim, NodeClaim::kHeld);
  int script_fd = open((run + "/node3.lock").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(flock(script_fd, LOCK_EX | LOCK_NB), 0);
  NodeLockFiles door(run);
  EXPECT_EQ(door.Claim(1).claim, NodeClaim::kBusy);
  EXPECT_EQ(NodeLockFiles(run).Claim(2).claim, NodeClaim::kHeld) << "node 2 was free";
  EXPECT_EQ(door.Claim(3).claim, NodeClaim::kHeld) << "the lock handed down on node 3";
  EXPECT_EQ(NodeLockFiles(run).Claim(3).claim, NodeClaim::kBusy);
}

TEST_F(NodeLockFilesTest, NoLockWithoutAUsableRunDirectory) {
  dir.Write("run", "not a directory");
  NodeClaimResult result = NodeLockFiles(run).Claim(1);
  EXPECT_EQ(result.claim, NodeClaim::kUnavailable);
  EXPECT_NE(result.detail.find(run), std::string::npos) << result.detail;
  EXPECT_EQ(NodeLockFiles(dir.path() + "/fresh").Claim(-1).claim, NodeClaim::kUnavailable);
}

}  // namespace
}  // namespace vistrels::testing
