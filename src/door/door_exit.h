// DoorExit, the one way out of a call (goodbye texts, the drop file written
// back, the port closed), and the door core's error trap.
#pragma once
#include <string_view>

#include "display/door_state.h"

namespace vistrels {

/// The one way out: goodbye texts when mode is "Y", the drop file written
/// back, the port closed. Never returns (throws ProgramEnd).
[[noreturn]] void DoorExit(Door& door, std::string_view mode);

/// The door core's error trap: clears the local screen and reports the error.
[[noreturn]] void DoorCoreFailure(Door& door, int code, int line);

}  // namespace vistrels
