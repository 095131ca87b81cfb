// The nodes' locks as files in the run directory, "node<N>.lock", each held
// by an flock on an open descriptor: a door that dies for any reason frees
// its node.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "monitor/monitor_socket.h"
#include "platform/node_lock.h"

namespace vistrels {

/// "node<N>.lock" in the run directory.
std::string NodeLockPath(const std::string& run_directory, int node);

/// Node locks in a run directory (made as the monitors' sockets need it).
/// A start script that took the node's lock before starting the door hands
/// it down on an inherited descriptor (door-node.sh does); the door then
/// holds that lock as its own rather than finding its node busy. The lock
/// is released when this object goes or the process ends, and no child the
/// door starts inherits it.
class NodeLockFiles : public NodeLocks {
 public:
  explicit NodeLockFiles(std::string run_directory) : run_directory_(std::move(run_directory)) {}
  NodeClaimResult Claim(int node) override;

 private:
  std::string run_directory_;
  OwnedFd held_;
  bool run_directory_ready_ = false;
  std::optional<std::vector<int>> inherited_;  // the descriptors not the door's own
};

}  // namespace vistrels
