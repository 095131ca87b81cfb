// PCBoard's day number of a YYMMDD date, as its USERS file stores dates.
#include "dropfiles/day_number.h"

#include "dropfiles/caller_record.h"
#include "dropfiles/text_lines.h"

namespace vistrels {

int16_t DayNumber(std::string_view yymmdd) {
  static constexpr int kDaysBeforeMonth[12] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
  int64_t year = 1900 + int64_t{TextToInt16(Mid(yymmdd, 1, 2))};
  int month = TextToInt16(Mid(yymmdd, 3, 2));
  int day = TextToInt16(Mid(yymmdd, 5, 2));
  int64_t days = (year * 36525 - 69397500) / 100 + day;
  if (month >= 1 && month <= 12) days += kDaysBeforeMonth[month - 1];
  return static_cast<int16_t>(static_cast<uint16_t>(days & 0xFFFF));
}

}  // namespace vistrels
