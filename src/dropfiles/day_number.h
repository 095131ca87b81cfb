// PCBoard's day number of a YYMMDD date, as its USERS file stores dates.
#pragma once
#include <cstdint>
#include <string_view>

namespace vistrels {

/// The day number PCBoard keeps for a YYMMDD date: 1 January 1900 is day 1,
/// years count 365.25 days and no month has a leap day; a month outside 1 to
/// 12 adds nothing. The low 16 bits of the result.
int16_t DayNumber(std::string_view yymmdd);

}  // namespace vistrels
