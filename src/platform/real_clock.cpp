// The machine's clock behind the Clock interface.
#include "platform/real_clock.h"

#include <errno.h>
#include <time.h>

namespace vistrels {

LocalTime RealClock::Now() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Within one second only the fraction changes, so localtime_r is skipped.
  if (now.tv_sec != converted_second_) {
    tm local{};
    localtime_r(&now.tv_sec, &local);
    converted_ = LocalTime{local.tm_year + 1900,
                           local.tm_mon + 1,
                           local.tm_mday,
                           local.tm_hour,
                           local.tm_min,
                           local.tm_sec,
                           0};
    converted_second_ = now.tv_sec;
  }
  LocalTime time = converted_;
  time.fraction = now.tv_nsec / 1e9;
  return time;
}

void RealClock::Delay(double seconds) {
  // Written this way round so that NaN returns as well.
  if (!(seconds > 0)) return;
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  auto whole = static_cast<time_t>(seconds);
  until.tv_sec += whole;
  until.tv_nsec += static_cast<long>((seconds - static_cast<double>(whole)) * 1e9);
  // tv_nsec must stay below a second: 1.75 s added to .5 gives 1,250,000,000 ns, carried as one
  // second and 250,000,000.
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  // The deadline is absolute, so sleeping again after a signal does not lengthen the delay.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace vistrels
