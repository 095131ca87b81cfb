// The drop-file reader chosen through the registry, and the screens and
// sysop's lines for a drop file that cannot be read.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Picks the drop-file reader by the end of the configured path and runs it.
/// A missing drop file shows "Error reading System File!!" and reports
/// error 53 at the reader's location; a path naming no known drop file shows
/// the configuration error and ends the program.
void ReadChosenDropFile(Door& door);

}  // namespace vistrels
