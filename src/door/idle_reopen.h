// The idle re-open of the caller's port, kept apart so that tests can
// watch it.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Closes and re-opens an idle caller's port (it only detaches and
/// re-attaches the connection), with the carrier-loss event held off while
/// the port is closed. False when the carrier is gone once it is open
/// again; the event is then left off for the caller to end the call.
[[nodiscard]] bool ReopenIdlePort(Door& door);

}  // namespace vistrels
