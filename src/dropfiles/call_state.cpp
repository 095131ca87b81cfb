// The call's live state taken from the record at the start, counted as the
// call runs, and laid over the record for the write-back.
#include "dropfiles/call_state.h"

namespace vistrels {

// Copies the fields a call may change out of the caller record, recounts its time while it runs,
// and lays those fields over a copy of the record for the write-back. The record is const
// throughout, so the values as read stay available beside the live ones.
CallState StartingCallState(const CallerRecord& caller) {
  return {.last_counted = {caller.minutes_on, caller.time_left},
          .security_level = caller.security_level,
          .time_adjustment = caller.time_adjustment,
          .printer = caller.printer_flag,
          .page_bell = caller.page_bell_flag,
          .caller_alarm = caller.caller_alarm_flag,
          .pcboard_sysop_flag = caller.pcboard_sysop_flag,
          .local_display = caller.display_flag,
          .colour = caller.colour_flag,
          .ansi = caller.ansi_flag};
}

const TimeCounters& CountTimeNow(CallState& live, const CallerRecord& caller,
                                 const LocalTime& now) {
  // The count is handed the record and the live adjustment, not the previous count, which is
  // simply replaced.
  live.last_counted = CountTime(caller, live.time_adjustment, now);
  return live.last_counted;
}

CallerRecord RecordToWriteBack(const CallerRecord& caller, const CallState& live) {
  // The full copy brings along what is not assigned below, the carried values included.
  CallerRecord written = caller;
  written.minutes_on = live.last_counted.minutes_on;
  // This is the last count, so an adjustment made after it shows in time_adjustment but not here
  // until CountTimeNow runs again.
  written.time_left = live.last_counted.time_left;
  written.security_level = live.security_level;
  written.time_adjustment = live.time_adjustment;
  written.printer_flag = live.printer;
  written.page_bell_flag = live.page_bell;
  written.caller_alarm_flag = live.caller_alarm;
  written.pcboard_sysop_flag = live.pcboard_sysop_flag;
  written.display_flag = live.local_display;
  written.colour_flag = live.colour;
  written.ansi_flag = live.ansi;
  return written;
}

}  // namespace vistrels
