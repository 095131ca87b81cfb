// The sysop's status line on the local screen's last rows: the caller, the
// time left and the switches.
#pragma once
#include "display/door_state.h"

namespace vistrels {

/// Recomputes minutes on and time left; draws the normal page on rows 24-25
/// when the local display is on.
void DrawStatusLine(Door& door);

/// Switches the status line between its help page and its normal page.
void ToggleStatusHelp(Door& door);

}  // namespace vistrels
