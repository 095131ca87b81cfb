#pragma once
#include "dropfiles/caller_record.h"
#include "platform/clock.h"

namespace vistrels {

/// Format 1 write-back: the caller's USERS record, then PCBOARD.SYS. Throws
/// RuntimeError(5) before anything is written when a one-byte field does not
/// fit, RuntimeError(63) for a user record number below 1, RuntimeError(53)
/// when the USERS file is gone.
void WritePcboardSys(const CallerRecord& caller);

/// Format 2 write-back: the USERS record, PCBOARD.SYS beside USERS.SYS, then
/// USERS.SYS stamped with `now`. Failures as WritePcboardSys.
void WriteUsersSys(const CallerRecord& caller, const LocalTime& now);

}  // namespace vistrels
