// A call's hold on its node: the interface the door claims its node through,
// so two calls never share a node's drop file unseen.
#pragma once
#include <string>

namespace vistrels {

/// What a claim on a node found.
enum class NodeClaim {
  kHeld,         // the node is this call's until the claim's holder goes
  kBusy,         // another call holds it
  kUnavailable,  // no lock could be taken; the call is not protected
};

/// A claim's result: for kBusy the lock another call holds, for
/// kUnavailable the reason.
struct NodeClaimResult {
  NodeClaim claim;
  std::string detail;
};

/// The nodes' locks.
class NodeLocks {
 public:
  virtual ~NodeLocks() = default;
  /// Claims the node for the rest of the call.
  virtual NodeClaimResult Claim(int node) = 0;
};

}  // namespace vistrels
