// The clock interface the door reads and waits on, its time and date
// texts, so that tests can run on a clock of their own.
#include "platform/clock.h"

#include <cstdio>

namespace vistrels {
namespace {

constexpr int32_t kSecondsPerDay = 86400;

}  // namespace

int32_t SecondsSinceMidnight(const Clock& clock) { return SecondsSinceMidnight(clock.Now()); }

int32_t SecondsSinceMidnight(const LocalTime& t) {
  return t.hour * 3600 + t.minute * 60 + t.second;
}

int32_t SecondsBetween(int32_t since, int32_t now) {
  int32_t elapsed = now - since;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

int MinutesBetween(int since, int now) {
  constexpr int kMinutesPerDay = 1440;
  int elapsed = now - since;
  return elapsed < 0 ? elapsed + kMinutesPerDay : elapsed;
}

double SecondsBetween(double since, double now) {
  double elapsed = now - since;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

double TimeOfDay(const Clock& clock) {
  LocalTime t = clock.Now();
  return t.hour * 3600 + t.minute * 60 + t.second + t.fraction;
}

std::string TimeText(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::string DateText(const LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return text;
}

}  // namespace vistrels
