// The sysop's status line on the local screen's last rows: the caller, the
// time left and the switches.
#pragma once
#include "display/output.h"

namespace vistrels {

/// Counts minutes on and time left (kept as the last count); draws the
/// normal page on rows 24-25 when the local display is on.
void DrawStatusLine(Output& out);

/// Switches the status line between its help page and its normal page.
void ToggleStatusHelp(Output& out);

/// The help page, drawn again after a switch on it changed.
void ShowStatusHelp(Output& out);

}  // namespace vistrels
