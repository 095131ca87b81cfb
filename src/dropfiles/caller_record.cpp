// The caller record every drop-file format reads into and writes from, and
// the text-to-number and number-to-text rules they share.
#include "dropfiles/caller_record.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/rounding.h"

namespace vistrels {

// Turns drop-file text into numbers and numbers into text. LeadingNumber parses whatever number
// opens the text, and RoundClamped rounds it and holds it within the integer type, so odd text
// gives 0 and huge text a limit instead of an error. OutsideRange repeats the parse and rounding
// without the clamp, to tell whether a reading was cut.
double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0.0;
  bool any_digit = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
    any_digit = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    // Each fraction digit counts a tenth of the one before: "2.75" adds 0.7, then 0.05. Exponents
    // are not read, so "1e5" gives 1.
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      value += (text[i] - '0') * scale;
      scale /= 10;
      any_digit = true;
    }
  }
  if (!any_digit) return 0.0;
  return negative ? -value : value;
}

namespace {
template <typename Int>
Int RoundClamped(double value) {
  if (std::isnan(value)) return 0;
  double rounded = RoundHalfToEven(value);
  // The limits are tested before the cast, because casting a double outside the type's range is
  // undefined. As int16_t, 40000 gives 32767.
  if (rounded <= static_cast<double>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  if (rounded >= static_cast<double>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  return static_cast<Int>(rounded);
}

template <typename Int>
bool OutsideRange(std::string_view text) {
  double rounded = RoundHalfToEven(LeadingNumber(text));
  // A value exactly on a limit is not clamped: for int16_t 32767 is inside, while 32767.5 rounds
  // to 32768 and is outside.
  return rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
         rounded > static_cast<double>(std::numeric_limits<Int>::max());
}
}  // namespace

bool ClampedOnReading16(std::string_view text) { return OutsideRange<int16_t>(text); }
bool ClampedOnReading32(std::string_view text) { return OutsideRange<int32_t>(text); }

int16_t RoundToInt16(double value) { return RoundClamped<int16_t>(value); }
int32_t RoundToInt32(double value) { return RoundClamped<int32_t>(value); }

std::string NumberText(int64_t value) { return std::to_string(value); }

std::string PrintNumber(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

}  // namespace vistrels
