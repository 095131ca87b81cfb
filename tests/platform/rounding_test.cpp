// The rounding helpers agree with the maths library's nearbyint and llround.
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vistrels {
namespace {

// Halves of both signs, the largest double below one half, times of day in milliseconds,
// the edge of 2^52 and values far beyond it.
const std::vector<double> kCases = {0.0,
                                    -0.0,
                                    0.4,
                                    0.5,
                                    0.6,
                                    1.5,
                                    2.5,
                                    -0.5,
                                    -1.5,
                                    -2.5,
                                    -2.6,
                                    0.49999999999999994,
                                    12345678.5,
                                    12345679.5,
                                    86399999.4,
                                    4503599627370495.5,
                                    4503599627370496.0,
                                    -4503599627370497.0,
                                    1e300,
                                    -1e300};

TEST(Rounding, HalvesToEvenAsNearbyint) {
  for (double value : kCases) {
    EXPECT_EQ(RoundHalfToEven(value), std::nearbyint(value)) << value;
  }
  EXPECT_TRUE(std::isnan(RoundHalfToEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Rounding, HalvesAwayFromZeroAsLlround) {
  for (double value : kCases) {
    if (std::fabs(value) < 9e18) {
      EXPECT_EQ(RoundHalfAwayFromZero(value), std::llround(value)) << value;
    }
  }
  EXPECT_EQ(RoundHalfAwayFromZero(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(RoundHalfAwayFromZero(-1e300), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(RoundHalfAwayFromZero(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace vistrels
