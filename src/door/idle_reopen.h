// The idle re-open of the caller's port, kept apart so that tests can
// watch it.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Closes and re-opens an idle caller's port (it only detaches and
/// re-attaches the connection), with the carrier-loss event held off while
/// the port is closed.
void ReopenIdlePort(Door& door);

}  // namespace vistrels
