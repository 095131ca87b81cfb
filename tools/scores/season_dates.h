// The days a season begins and ends on, as the hall of fame writes them.
#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vistrels {

/// "YYYY-MM-DD".
std::string IsoDate(const LocalTime& day);

/// The day the file was made (its birth time where the file system keeps
/// one, else its last change), "YYYY-MM-DD" in local time; today's date for
/// a file that is not there.
std::string FileBirthDate(std::string_view dos_path);

}  // namespace vistrels
