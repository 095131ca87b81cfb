// The midnight arithmetic every wait and counter shares.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

TEST(Clock, IntervalsCountOnAcrossMidnight) {
  struct Case {
    int since, now, minutes;
  };
  // Times are minutes of the day. From 1430 to 5 is 1440 - 1430 + 5 = 15, as a smaller now means
  // midnight has passed. Equal times give 0, not a day.
  for (Case c : {Case{600, 630, 30}, Case{630, 630, 0}, Case{1430, 5, 15}, Case{1439, 0, 1}}) {
    EXPECT_EQ(MinutesBetween(c.since, c.now), c.minutes) << c.since << " " << c.now;
    EXPECT_EQ(SecondsBetween(c.since * 60, c.now * 60), c.minutes * 60) << c.since;
    EXPECT_DOUBLE_EQ(SecondsBetween(c.since * 60.0 + 0.5, c.now * 60.0 + 0.75),
                     c.minutes * 60 + 0.25);
  }
}

}  // namespace
}  // namespace vistrels
