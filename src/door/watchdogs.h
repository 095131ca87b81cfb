// The call's watchdogs, run at every poll of the input and at the game's
// check points: keyboard inactivity, the time limit, the idle port re-open
// and the end of the call after a lost carrier or the BBS's signal.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Inactivity since the input's last key (none yet: from now), time limit
/// and the idle port re-open. An end found throws ProgramEnd.
void CheckTimeLimits(Door& door);

/// Ends the call (throws ProgramEnd) on a pending carrier-loss event or the
/// end a signal asked for (a local call included): a check point of the
/// door and game.
void CheckCarrierEvent(Door& door);

}  // namespace vistrels
