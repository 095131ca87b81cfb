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

/// What the call changes as it runs, each field written by one part of the
/// door (named beside it); the rest of the call is the record as read.
struct CallState {
  /// Minutes on and time left as last counted (CountTimeNow: the status
  /// line's bookkeeping, the time limit); what the write-back reports.
  TimeCounters last_counted;
  // The sysop's keys, chat and shell.
  int32_t security_level = 0;   // the right and left arrows
  int16_t time_adjustment = 0;  // minutes taken (positive) by the arrows; a chat gives its own back
  bool printer = false;         // F3
  bool page_bell = false;       // F4
  bool caller_alarm = false;    // F7
  std::string pcboard_sysop_flag;  // Alt-N and Alt-X: "N", "X", or blank or empty for neither
  bool local_display = false;      // output shown on the sysop's screen too: F9, on during a chat
  // The game's colour toggle, and DetectAnsi's answer.
  bool colour = false;  // the caller gets colour
  bool ansi = false;    // the caller's terminal handles ANSI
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
