// The call's connection when the drop file hands one over by descriptor
// number (DOOR32.SYS): checked before the door trusts it.
#pragma once
#include "door/door.h"

namespace vistrels {

/// After the drop file is read. A serial line on a terminal descriptor or a
/// telnet call on a socket descriptor is opened on that descriptor (FOSSIL
/// mode). Any other descriptor, or -1, falls back to standard input and
/// output, and the log says so. A local call stays local unless the door
/// entry runs the door in FOSSIL mode (/FD): then the caller is on standard
/// input and output, as some BBSes mean by comm type 0.
void TakeHandedOverLine(Door& door);

}  // namespace vistrels
