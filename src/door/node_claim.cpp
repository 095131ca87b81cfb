// One node, one call: the node's claim at start, and the refusal of a
// second call on a busy node.
#include "door/node_claim.h"

#include <string>

#include "display/display.h"
#include "display/error_reporter.h"
#include "door/start_refusal.h"

namespace vistrels {
namespace {

void TellCallerNodeBusy(Door& door) {
  NewLines(door.out, 1);
  Display(door.out, "This node is in use by another call.  Please call again later.",
          {.fg = 12, .newline = true});
  door.Delay(3);
}

}  // namespace

void ClaimNode(Door& door) {
  if (!door.node_locks) return;
  int node = door.caller.node_number;
  NodeClaimResult result = door.node_locks->Claim(node);
  std::string named = "node " + std::to_string(node);
  switch (result.claim) {
    case NodeClaim::kHeld: return;
    case NodeClaim::kUnavailable:
      LogNotice(door.clock(), named + " is not locked (" + result.detail + "); the call runs");
      return;
    case NodeClaim::kBusy:
      TellCallerNodeBusy(door);
      RefuseStart(door, kExitNodeBusy, named + " is busy: another call holds " + result.detail,
                  ErrorNumber::kFileAlreadyOpen);
  }
}

}  // namespace vistrels
