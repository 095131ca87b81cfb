// One node, one call: the node's claim at start, the refusal of a second
// call on a busy node, and the lowest free node taken for --node=auto.
#include "door/node_claim.h"

#include <string>

#include "display/display.h"
#include "display/error_reporter.h"
#include "door/start_refusal.h"

namespace vistrels {
namespace {

// Ties a call to a node through the node's lock, by one of two paths. AllocateNode tries nodes
// from 1 upwards and records the one it locks; ClaimNode locks the node already in the caller's
// record, and returns at once when AllocateNode has done the work. Without node_locks neither path
// locks anything.
void TellCallerNodeBusy(Door& door) {
  NewLines(door.out, 1);
  Display(door.out, "This node is in use by another call.  Please call again later.",
          {.fg = 12, .newline = true});
  door.Delay(3);
}

void TakeNode(Door& door, int node) {
  // A non-zero value here is what makes ClaimNode return early.
  door.config.allocated_node = static_cast<int16_t>(node);
  door.caller.node_number = static_cast<int16_t>(node);
  if (door.settings.configuration)
    ExpandDropFileLine(*door.settings.configuration, std::to_string(node));
}

}  // namespace

bool AllocateNode(Door& door) {
  if (!door.node_locks) return true;
  const int most = door.settings.max_nodes;
  // A busy node falls through both tests to the next number: with node 1 busy and node 2 free, the
  // call gets 2.
  for (int node = 1; node <= most; ++node) {
    NodeClaimResult result = door.node_locks->Claim(node);
    if (result.claim == NodeClaim::kHeld) {
      TakeNode(door, node);
      return true;
    }
    if (result.claim == NodeClaim::kUnavailable)
      RefuseStart(door, kExitConfiguration,
                  "--node=auto: no node can be locked (" + result.detail + ")",
                  ErrorNumber::kPathFileAccessError);
  }
  return false;
}

void ClaimNode(Door& door) {
  if (!door.node_locks || door.config.allocated_node) return;
  int node = door.caller.node_number;
  NodeClaimResult result = door.node_locks->Claim(node);
  std::string named = "node " + std::to_string(node);
  switch (result.claim) {
    case NodeClaim::kHeld: return;
    case NodeClaim::kUnavailable:
      LogNotice(door.clock(), named + " is not locked (" + result.detail + "); the call runs");
      return;
    case NodeClaim::kBusy:
      // The caller is told first, because RefuseStart throws and nothing after it runs.
      TellCallerNodeBusy(door);
      RefuseStart(door, kExitNodeBusy, named + " is busy: another call holds " + result.detail,
                  ErrorNumber::kFileAlreadyOpen);
  }
}

}  // namespace vistrels
