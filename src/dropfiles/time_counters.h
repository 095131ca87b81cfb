// The call's time counters (minutes on, time left) as a pure function of the
// caller record and the clock, so the status line, the time-limit check and
// the drop-file write-back all see the same values at the same moment.
#pragma once
#include <cstdint>

#include "dropfiles/caller_record.h"
#include "platform/clock.h"

namespace vistrels {

struct TimeCounters {
  int16_t minutes_on = 0;  // since the caller logged on to the BBS
  int16_t time_left = 0;   // minutes, never below 0
};

/// The counters at `now` from the time allowed, the sysop's adjustment, the
/// door start minute and the logon minute. A call that passed midnight
/// counts on across it.
TimeCounters CountTime(const CallerRecord& caller, const LocalTime& now);

/// Stores the counters at `now` in the record's minutes on and time left.
void UpdateTimeCounters(CallerRecord& caller, const LocalTime& now);

}  // namespace vistrels
