// The quit's top-ten update that a killed door never made: noted before the
// score is written, cleared once the top ten has it, and made by the next
// call on any node when the note is still there.
#pragma once
#include <string_view>

#include "door/door.h"

namespace vistrels {

/// Notes that the caller's score is about to change ahead of the top ten.
/// Called with the score file's lock held; where no note can be made the
/// call goes on without one.
void NoteTopTenPending(const Door& door, std::string_view user_name);
/// The top ten has the caller's score: the note is cleared. Called with the
/// score file's lock held.
void ClearTopTenPending(const Door& door);
/// Brings the top ten up to date with the score of a caller whose door was
/// killed between its score and its top ten. A failure is logged and the call
/// goes on.
void CatchUpTopTen(Door& door);

}  // namespace vistrels
