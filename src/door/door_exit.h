// DoorExit, the one way out of a call (goodbye texts, the drop file written
// back, the port closed), and the door core's error trap.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Whether the caller is shown the goodbye texts on the way out.
enum class Goodbye { kShow, kSkip };

/// The one way out: the goodbye texts if asked for, the drop file written
/// back, the port closed. Never returns (throws ProgramEnd).
[[noreturn]] void DoorExit(Door& door, Goodbye goodbye);

/// The door core's error trap: clears the local screen and reports the error.
[[noreturn]] void DoorCoreFailure(Door& door, int code, int line);

}  // namespace vistrels
