// The call's watchdogs: inactivity, the time limit, the idle re-open of the
// caller's port, and the one way out after a lost carrier.
#include "door/watchdogs.h"

#include <string>

#include "display/display.h"
#include "door/door_exit.h"
#include "door/idle_reopen.h"
#include "dropfiles/call_state.h"

namespace vistrels {
namespace {

std::string KeyboardTimeoutMessage(int timeout_seconds) {
  return "Keyboard timeout after " + std::to_string(timeout_seconds / 60) + "." +
         std::to_string(timeout_seconds % 60 * 100 / 60) + " minutes . . .";
}

}  // namespace

void CheckTimeLimits(Door& door) {
  int32_t& last_key_time = door.out.note.last_key_time;
  LocalTime moment = door.clock().Now();  // once: every key's poll comes here
  int32_t now = SecondsSinceMidnight(moment);
  if (last_key_time < 1) last_key_time = now;
  int32_t idle = SecondsBetween(last_key_time, now);
  InputState& input = door.input;
  if (input.keyboard_timeout < 60) input.keyboard_timeout = 300;
  if (idle > input.keyboard_timeout) {
    NewLines(door.out, 2);
    Display(door.out, KeyboardTimeoutMessage(input.keyboard_timeout),
            {.fg = 12, .beep = true, .newline = true, .centre = true});
    door.Delay(3);
    DoorExit(door, Goodbye::kShow);
  }
  // The time left at this moment, however long ago the status line was drawn;
  // the drop file then gets the value the caller was thrown out on.
  if (CountTime(door.caller, door.live.time_adjustment, moment).time_left < 2) {
    CountTimeNow(door.live, door.caller, moment);
    NewLines(door.out, 1);
    Display(door.out, "Sorry, but your time has expired!",
            {.fg = 12, .beep = true, .newline = true, .centre = true});
    DoorExit(door, Goodbye::kShow);
  }
  door.screen().MoveCursor(door.out.display.row, door.out.display.column);
  bool in_reopen_window = (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
  if (in_reopen_window && !door.caller.local_flag && !ReopenIdlePort(door)) CarrierLost(door);
}

void CarrierLost(Door& door) {
  if (door.live.local_display) {
    ClearScreen(door.out);
    PcScreen& screen = door.screen();
    screen.MoveCursor(10, 20);
    screen.SetTextColour(12, 0);
    screen.Write("Carrier lost ...");
    screen.SetTextColour(11, 0);
    screen.Write((" Loading " + door.config.bbs_program_name + "\r\n").c_str());
  }
  DoorExit(door, Goodbye::kSkip);
}

void CheckCarrierEvent(Door& door) {
  bool signalled = door.call.end_signalled && door.call.end_signalled();
  if (door.line().TakeCarrierEvent() || signalled) CarrierLost(door);
}

}  // namespace vistrels
