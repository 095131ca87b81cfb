// The call's time counters, computed from the caller record and the clock.
#include "dropfiles/time_counters.h"

#include <algorithm>
#include <limits>

namespace vistrels {
namespace {

// Computes the minutes since logon and the minutes left in int, then clamps both to the int16_t
// range, so an extreme record gives a limit value and does not wrap.
int16_t ToInt16(int value) {
  return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

}  // namespace

TimeCounters CountTime(const CallerRecord& caller, int16_t time_adjustment, const LocalTime& now) {
  const int minute = now.hour * 60 + now.minute;
  const int minutes_in_door = MinutesBetween(caller.door_start_minute, minute);
  const int minutes_on = MinutesBetween(caller.logon_minute, minute);
  // With 60 minutes allowed, 10 taken and 55 spent in the door this is -5, which becomes 0.
  int time_left = caller.time_allowed - time_adjustment - minutes_in_door;
  if (time_left < 1) time_left = 0;
  return {ToInt16(minutes_on), ToInt16(time_left)};
}

}  // namespace vistrels
