// The call's time counters (minutes on, time left) as a pure function of the
// caller record, the sysop's adjustment and the clock, so the status line and
// the time-limit check count alike.
#pragma once
#include <cstdint>

#include "dropfiles/caller_record.h"
#include "platform/clock.h"

namespace vistrels {

struct TimeCounters {
  int16_t minutes_on = 0;  // since the caller logged on to the BBS
  int16_t time_left = 0;   // minutes, never below 0
};

/// The counters at `now` from the time allowed, the door start minute and
/// the logon minute, with the sysop's adjustment (minutes taken). A call
/// that passed midnight counts on across it.
TimeCounters CountTime(const CallerRecord& caller, int16_t time_adjustment, const LocalTime& now);

}  // namespace vistrels
