// One run of the door: the start and the game's call up to their end, and
// that end handed to the one way out.
#include "door/door_run.h"

#include "door/door_init.h"

namespace vistrels {
namespace {

CallEnd PlayToTheEnd(Door& door, const std::function<CallEnd()>& play) {
  try {
    DoorInit(door);
    return play();
  } catch (const ProgramEnd& end) {
    return end.end;
  } catch (const RuntimeError& error) {
    return CallEnd{EndReason::kFailure, error.failure};
  }
}

}  // namespace

ExitStatus RunDoor(Door& door, const DoorGame& game) {
  CallEnd end = PlayToTheEnd(door, game.play);
  return FinishCall(door, end, game.save_points);
}

}  // namespace vistrels
