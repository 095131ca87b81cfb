// A failure in words for the sysop: what failed, the file as it was named
// and the system's reason, the line the error log and the system log add.
#pragma once
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace vistrels {

/// "SUBJECT: could not write FILE: REASON (error N)": the subject (what the
/// door was doing, "" for none), what was done to the failure's file, and
/// the system's reason, else the error's name; the line it was found at
/// when there is one.
std::string FailureWords(const Failure& failure, std::string_view subject);

/// What a caller is told when the door cannot start: nothing of paths or
/// of the server.
inline constexpr std::string_view kStartFailedLine =
    "The door could not start. The sysop has been told.";

}  // namespace vistrels
