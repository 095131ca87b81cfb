// The game's entry point on a prepared Door.
#pragma once
#include "door/door.h"

namespace vistrels {

/// The door title, base name and version text.
DoorIdentity GameIdentity();

/// The game's entry point on a prepared Door: sets the door identity, starts
/// the door kit, reads the option lines, turns away callers without ANSI,
/// finds or adds the caller's score record and runs the main menu, then ends
/// the call through the door's one way out, which saves the points won and
/// not yet saved however the call ended. Returns the exit status.
ExitStatus VistrelsMain(Door& door);

}  // namespace vistrels
