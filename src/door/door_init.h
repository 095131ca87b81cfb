// DoorInit: the command line, the configuration, the drop file and the
// port, from which the door knows its caller; DetectAnsi and OpenPort.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Reads the command line, the configuration file and the drop file, fills
/// the caller record, draws the status line and opens the port. A failure
/// throws RuntimeError; a start-up refused after its own screen, ProgramEnd.
void DoorInit(Door& door);

/// Asks the caller's terminal whether it understands ANSI cursor control.
/// With the automatic character set the same cursor report also tells a
/// UTF-8 terminal from a CP437 one; the choice is settled either way.
void DetectAnsi(Door& door);

/// Opens the caller's port as the door does at start-up.
void OpenPort(Door& door);

}  // namespace vistrels
