/*
 * Tests the clock against the system it runs on, with real time and real sleeping. Readings taken
 * before and after a call bracket its result, and processor time is measured beside elapsed time
 * to tell a sleep from a busy loop.
 */
#include "platform/real_clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>

namespace vistrels {
namespace {

// Processor time used by the whole process, in seconds; it hardly moves while the process sleeps.
double CpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return used.tv_sec + used.tv_nsec / 1e9;
}

// time() may lag the precise clock by a tick, so the bounds come from the
// same clock the door reads.
time_t PreciseSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

TEST(RealClock, NowIsTheLocalTimeWithAFraction) {
  RealClock clock;
  time_t before = PreciseSeconds();
  LocalTime now = clock.Now();
  time_t after = PreciseSeconds();
  tm local{};
  localtime_r(&before, &local);
  tm later{};
  localtime_r(&after, &later);
  // Time of day as one number, so the bounds compare across minute and hour changes: 13:05:09 is
  // 46800 + 300 + 9 = 47109.
  int seconds = now.hour * 3600 + now.minute * 60 + now.second;
  EXPECT_GE(seconds, local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  EXPECT_LE(seconds, later.tm_hour * 3600 + later.tm_min * 60 + later.tm_sec);
  EXPECT_EQ(now.year, later.tm_year + 1900);
  EXPECT_EQ(now.month, later.tm_mon + 1);
  EXPECT_EQ(now.day, later.tm_mday);
  EXPECT_GE(now.fraction, 0.0);
  EXPECT_LT(now.fraction, 1.0);
}

TEST(RealClock, DelaySleepsWithoutSpinning) {
  RealClock clock;
  auto start = std::chrono::steady_clock::now();
  double cpu = CpuSeconds();
  clock.Delay(0.3);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(waited, 0.3);
  // A loop that polled the time would burn close to 0.3 seconds here.
  EXPECT_LT(CpuSeconds() - cpu, 0.05);
}

TEST(RealClock, NoDelayForZeroOrLess) {
  RealClock clock;
  auto start = std::chrono::steady_clock::now();
  clock.Delay(0);
  // A negative delay must count as none and not wrap into a huge wait.
  clock.Delay(-5);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.05);
}

}  // namespace
}  // namespace vistrels
