// The clock interface the door reads and waits on, its time and date
// texts, so that tests can run on a clock of their own.
#pragma once
#include <cstdint>
#include <string>

namespace vistrels {

/// A moment of the local clock.
struct LocalTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  double fraction = 0.0;  // of the current second, 0 <= fraction < 1
};

/// The minute of the day of a moment, 0 to 1439.
inline int16_t MinuteOfDay(const LocalTime& t) {
  return static_cast<int16_t>(t.hour * 60 + t.minute);
}

/// The door's clock and its waits.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() const = 0;
  /// Waits n seconds (n <= 0 returns at once).
  virtual void Delay(double seconds) = 0;
};

/// hours x 3600 + minutes x 60 + seconds of the clock, or of a moment read from it.
int32_t SecondsSinceMidnight(const Clock& clock);
int32_t SecondsSinceMidnight(const LocalTime& t);
/// Seconds from `since` to `now`, both seconds since midnight; an interval
/// that crosses midnight counts on instead of going negative. The second
/// form is for times of day with their fractions.
int32_t SecondsBetween(int32_t since, int32_t now);
double SecondsBetween(double since, double now);
/// Minutes from `since` to `now`, both minutes of the day, counting on across
/// midnight as SecondsBetween does.
int MinutesBetween(int since, int now);
/// Seconds since midnight with the fraction of the current second.
double TimeOfDay(const Clock& clock);
/// "hh:mm:ss", 24-hour clock.
std::string TimeText(const LocalTime& t);
/// "mm-dd-yyyy".
std::string DateText(const LocalTime& t);

}  // namespace vistrels
