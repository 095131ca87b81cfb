// Rounding to whole numbers without the maths library: the door needs only these two, and
// leaving libm out of the program saves a tenth of its memory.
#pragma once
#include <cstdint>

namespace vistrels {

// 2^52: from here on every double is a whole number.
inline constexpr double kWholeDoubles = 4503599627370496.0;

/// Rounds to the nearest whole number, halves to the even neighbour (std::nearbyint in the
/// default rounding mode): adding and taking away 2^52 leaves the rounded value.
inline double RoundHalfToEven(double value) {
  if (!(value < kWholeDoubles && value > -kWholeDoubles)) return value;  // NaN too
  return value >= 0 ? (value + kWholeDoubles) - kWholeDoubles
                    : (value - kWholeDoubles) + kWholeDoubles;
}

/// Rounds to the nearest whole number, halves away from zero (std::llround); NaN gives 0
/// and values beyond 64 bits the nearest end.
inline int64_t RoundHalfAwayFromZero(double value) {
  if (value != value) return 0;
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775807.0) return INT64_MIN;
  if (!(value < kWholeDoubles && value > -kWholeDoubles)) return static_cast<int64_t>(value);
  int64_t whole = static_cast<int64_t>(value);  // towards zero
  double rest = value - static_cast<double>(whole);
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

}  // namespace vistrels
