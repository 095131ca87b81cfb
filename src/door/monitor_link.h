// Where a remote call meets the sysop's monitors: offering the call as its
// node, and taking the monitors' keys into the sysop-key step.
#pragma once
#include <string>

#include "door/door.h"

namespace vistrels {

/// Offers a remote call to the sysop's monitors under its node number; a
/// call that cannot be offered goes on without them.
void OfferToMonitors(Door& door);

/// The next key from the monitor that holds the keyboard, "" when none.
/// The sysop's shell (F5) is refused over a monitor.
std::string ReadMonitorKey(Door& door);

}  // namespace vistrels
