// One node, one call: a call holds its node for as long as it runs, and a
// second call started on a busy node is turned away.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Claims the caller's node. A busy node is refused: the caller is told on
/// the line, the sysop on standard error and in the log (ProgramEnd). A node
/// no lock can be taken for is logged, and the call runs unprotected.
void ClaimNode(Door& door);

}  // namespace vistrels
