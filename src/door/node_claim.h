// One node, one call: a call holds its node for as long as it runs, a
// second call started on a busy node is turned away, and a door server's
// call takes the lowest free node.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Claims the caller's node. A busy node is refused: the caller is told on
/// the line, the sysop on standard error and in the log (ProgramEnd). A node
/// no lock can be taken for is logged, and the call runs unprotected.
void ClaimNode(Door& door);

/// --node=auto: claims the lowest node from 1 to the most nodes set that no
/// call holds and makes it the call's (config.allocated_node, the drop-file
/// path's %NODE%), before the drop file is read; false when every node is
/// busy. With no lock to be had at all the start is refused (ProgramEnd), as
/// two calls could then share a node.
bool AllocateNode(Door& door);

}  // namespace vistrels
