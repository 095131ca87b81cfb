/*
 * Pins down a set of text helpers: splitting bytes into a fixed number of lines, cutting
 * substrings by one-based position, and turning a YYMMDD date into a day number. The line splitter
 * runs from a table, one row to a test; the other checks call the functions directly, and no state
 * is shared between them.
 */
#include "dropfiles/text_lines.h"

#include <gtest/gtest.h>

#include "dropfiles/day_number.h"

namespace vistrels {
namespace {

struct SplitCase {
  const char* name;
  std::string bytes;
  size_t limit;
  bool trim;
  std::vector<std::string> lines;
  std::string line_end;
  // Counts the lines found in the bytes, not the empty ones added to reach limit: a single "a"
  // with limit 2 gives 1.
  size_t lines_read;
};

const SplitCase kSplitCases[] = {
    {"CrLf", "a\r\n b \r\n", 3, true, {"a", "b", ""}, "\r\n", 2},
    {"LfAlone", "a\nb\n", 2, true, {"a", "b"}, "\n", 2},
    {"NoLineEnd", "a", 2, true, {"a", ""}, "\r\n", 1},
    {"Untrimmed", " a \r\n", 1, false, {" a "}, "\r\n", 1},
    {"OnlyBlanksTrimmed", "   \r\n", 1, true, {""}, "\r\n", 1},
    {"LinesAfterTheLimitIgnored", "a\r\nb\r\nc\r\n", 2, true, {"a", "b"}, "\r\n", 2},
    {"CtrlZEndsTheText", "a\r\n\x1A\r\nb\r\n", 3, true, {"a", "", ""}, "\r\n", 1},
    {"EmptyLinesCount", "\r\n\r\nc", 3, true, {"", "", "c"}, "\r\n", 3},
    {"Empty", "", 2, true, {"", ""}, "\r\n", 0},
};

class SplitTextLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLinesTest, ReadsLikeTheTextLineLoop) {
  const SplitCase& test = GetParam();
  TextLines lines = SplitTextLines(test.bytes, test.limit, test.trim);
  EXPECT_EQ(lines.lines, test.lines);
  EXPECT_EQ(lines.line_end, test.line_end);
  EXPECT_EQ(lines.lines_read, test.lines_read);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitTextLinesTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubstringTest, NeverReachesOutsideTheText) {
  EXPECT_EQ(Mid("01/15/94", 4, 2), "15");
  EXPECT_EQ(Mid("01", 4, 2), "");
  EXPECT_EQ(Mid("abc", 0, 2), "");
  EXPECT_EQ(Mid("COM1:", 4), "1:");
  EXPECT_EQ(Right("ab", 5), "ab");
  EXPECT_EQ(Left("ab", 5), "ab");
}

// 34698 + 31 + 334 is 35063, above 32767, so the result is compared as an unsigned 16-bit value.
TEST(DayNumberTest, CountsFromTheFirstOfJanuary1900) {
  EXPECT_EQ(DayNumber("000101"), 1);
  EXPECT_EQ(static_cast<uint16_t>(DayNumber("951231")), 34698 + 31 + 334);
  EXPECT_EQ(static_cast<uint16_t>(DayNumber("960301")), 35064 + 1 + 59);
}

// From the sums above: 35064 + 60 = 35124, and 35124 - 35063 = 61.
TEST(DayNumberTest, NoLeapDaySo1March1996Is61DaysAfterNewYearsEve) {
  EXPECT_EQ(static_cast<uint16_t>(DayNumber("960301")) - static_cast<uint16_t>(DayNumber("951231")),
            61);
}

// A month of 13 or of blanks counts like January, which has no earlier months to add.
TEST(DayNumberTest, MonthOutsideTheYearAddsNothing) {
  EXPECT_EQ(DayNumber("951331"), DayNumber("950131"));
  EXPECT_EQ(DayNumber("95  31"), DayNumber("950131"));
}

}  // namespace
}  // namespace vistrels
