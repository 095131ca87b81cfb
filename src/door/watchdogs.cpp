// The call's watchdogs: inactivity, the time limit, the idle re-open of the
// caller's port, and the end of the call after a lost carrier or a signal.
#include "door/watchdogs.h"

#include "door/call_end.h"
#include "door/idle_reopen.h"
#include "dropfiles/call_state.h"

namespace vistrels {

void CheckTimeLimits(Door& door) {
  int32_t& last_key_time = door.out.note.last_key_time;
  LocalTime moment = door.clock().Now();  // once: every key's poll comes here
  int32_t now = SecondsSinceMidnight(moment);
  if (last_key_time < 1) last_key_time = now;
  int32_t idle = SecondsBetween(last_key_time, now);
  InputState& input = door.input;
  if (input.keyboard_timeout < 60) input.keyboard_timeout = 300;
  if (idle > input.keyboard_timeout) throw ProgramEnd{{EndReason::kKeyboardTimeOut}};
  // The time left at this moment, however long ago the status line was drawn;
  // the drop file then gets the value the caller was thrown out on.
  if (CountTime(door.caller, door.live.time_adjustment, moment).time_left < 2) {
    CountTimeNow(door.live, door.caller, moment);
    throw ProgramEnd{{EndReason::kTimeUsedUp}};
  }
  door.screen().MoveCursor(door.out.display.row, door.out.display.column);
  bool in_reopen_window = (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
  if (in_reopen_window && !door.caller.local_flag && !ReopenIdlePort(door))
    throw ProgramEnd{{EndReason::kHangUp}};
}

void CheckCarrierEvent(Door& door) {
  if (door.line().TakeCarrierEvent()) throw ProgramEnd{{EndReason::kHangUp}};
  if (door.call.end_signalled && door.call.end_signalled()) throw ProgramEnd{{EndReason::kSignal}};
}

}  // namespace vistrels
