// One run of the door: its start, the game's call and the one way out,
// whatever ended the call.
#pragma once
#include <functional>

#include "door/call_end.h"
#include "door/door.h"
#include "door/door_exit.h"

namespace vistrels {

/// What a game hands the door for one run.
struct DoorGame {
  /// The call after the door's start, to the caller's quit. An end found in
  /// deep code throws ProgramEnd, a failure RuntimeError.
  std::function<CallEnd()> play;
  SavePoints save_points;
};

/// DoorInit, the game's call, then FinishCall with the end, however it came:
/// the one place that acts on an end. Returns the exit status.
ExitStatus RunDoor(Door& door, const DoorGame& game);

}  // namespace vistrels
