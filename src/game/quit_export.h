// The top ten written for the board's web site after each quit
// (--export-after-quit, VISTRELS_EXPORT), through vistrels-scores' export.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Writes the HTML or JSON export (by the file's name) of the top ten
/// through a temporary file renamed into place. A failure is logged for the
/// sysop and changes nothing of the call.
void ExportAfterQuit(Door& door);

}  // namespace vistrels
