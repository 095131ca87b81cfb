// The call's live state: what the call changes as it runs, kept apart from
// the caller record as read. Each field has one writer; the write-back lays
// the state over the record.
#pragma once
#include <cstdint>
#include <string>

#include "dropfiles/caller_record.h"
#include "dropfiles/time_counters.h"
#include "platform/clock.h"

namespace vistrels {

struct CallState {
  /// Minutes on and time left as last counted (CountTimeNow: the status
  /// line's bookkeeping, the time limit); what the write-back reports.
  TimeCounters last_counted;
  // The sysop keys: the arrows, F3, F4, F7, Alt-N and Alt-X.
  int32_t security_level = 0;
  int16_t time_adjustment = 0;  // minutes taken from the caller (positive) or given
  bool printer = false;
  bool page_bell = false;
  bool caller_alarm = false;
  std::string pcboard_sysop_flag;  // "N", "X", or blank or empty for neither
  /// The output is also shown on the sysop's screen: F9, and for the time of
  /// a chat or shell.
  bool local_display = false;
  bool colour = false;  // the caller gets colour: the game's colour toggle
  bool ansi = false;    // the caller's terminal handles ANSI: DetectAnsi's answer
};

/// The state a call starts with: the record's values once start-up has
/// read or made them.
CallState StartingCallState(const CallerRecord& caller);

/// Counts minutes on and time left at `now` and keeps them as the last
/// count; the one writer of `last_counted`.
const TimeCounters& CountTimeNow(CallState& live, const CallerRecord& caller, const LocalTime& now);

/// The record the write-back writes: the record as read with the live
/// state over it.
CallerRecord RecordToWriteBack(const CallerRecord& caller, const CallState& live);

}  // namespace vistrels
