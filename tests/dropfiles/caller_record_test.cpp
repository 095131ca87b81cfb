/*
 * Checks number reading and printing: a table of texts goes through the 16 and 32 bit readers, and
 * a few numbers are turned back into text.
 */
#include "dropfiles/caller_record.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

struct NumberCase {
  const char* text;
  int16_t int16;
  int32_t int32;
};

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Reading stops at the first
// character that cannot continue the number, which makes 1e5 a 1 and "- 5" a 0.
const NumberCase kNumberCases[] = {
    {"12", 12, 12},
    {"12abc", 12, 12},
    {"abc", 0, 0},
    {"", 0, 0},
    {"  -7", -7, -7},
    {"+5", 5, 5},
    {"0012", 12, 12},
    {"2.5", 2, 2},
    {"3.5", 4, 4},
    {"-2.5", -2, -2},
    {".7", 1, 1},
    {"- 5", 0, 0},
    // Outside the field's width: the nearest value it holds, never a wrapped one.
    {"32768", 32767, 32768},
    {"40000", 32767, 40000},
    {"-40000", -32768, -40000},
    {"99999999999", 32767, 2147483647},
    {"-99999999999", -32768, -2147483647 - 1},
    {"1e5", 1, 1},
};

TEST(TextToNumberTest, TakesTheNumberAtTheStartRoundedAndClamped) {
  for (const NumberCase& test : kNumberCases) {
    EXPECT_EQ(TextToInt16(test.text), test.int16) << test.text;
    EXPECT_EQ(TextToInt32(test.text), test.int32) << test.text;
  }
}

// 400 nines pass even the range of a double, so the clamp must hold there too.
TEST(TextToNumberTest, AVeryLongNumberClampsInsteadOfOverflowing) {
  std::string digits(400, '9');
  EXPECT_EQ(TextToInt16(digits), 32767);
  EXPECT_EQ(TextToInt32("-" + digits), -2147483647 - 1);
}

TEST(NumberToTextTest, MinusForNegativesNothingBeforePositives) {
  EXPECT_EQ(NumberText(5), "5");
  EXPECT_EQ(NumberText(-5), "-5");
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(PrintNumber(5), " 5 ");
  EXPECT_EQ(PrintNumber(-5), "-5 ");
}

}  // namespace
}  // namespace vistrels
