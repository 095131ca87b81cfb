// The one way out of a call: the words the end calls for, then the exit
// steps in their fixed order.
#pragma once
#include <functional>

#include "door/call_end.h"
#include "door/door.h"

namespace vistrels {

/// The game's step on the way out: the points won and not yet saved, with
/// the top ten and its bulletins. Throws RuntimeError.
using SavePoints = std::function<void()>;

/// Ends the call: the end's words (the goodbye texts, "Carrier lost", the
/// error report and its log line, ...), then, in this order, the points
/// saved with the top ten, the drop file written back, the line closed, the
/// sysop's terminal and monitors brought up to date, and the exit status. A
/// step that fails is shown and logged, and the later steps still run.
ExitStatus FinishCall(Door& door, const CallEnd& end, const SavePoints& save_points);

}  // namespace vistrels
