/*
 * Tables of inputs and expected results pin down how an answer is masked and what a win pays.
 */
#include <gtest/gtest.h>

#include "game/puzzle_play.h"

namespace vistrels {
namespace {

TEST(MaskName, HidesLettersDigitsQuotesAndStarsButShowsPunctuation) {
  const std::pair<const char*, const char*> cases[] = {
      {"ELVIS PRESLEY", "***** *******"},
      {"O'NEIL-SMITH, JR.", "*'****-*****, **."},
      {"R2-D2", "**-**"},
      {"\"AL\" *STAR*", "**** ******"},
      {"!#$%&'()+,-./:;<=>?@[\\]^_`{|}~", "!#$%&'()+,-./:;<=>?@[\\]^_`{|}~"},
      {"PEL\x90\t\x7f", "******"},
      {"", ""},
  };
  for (auto [answer, pattern] : cases) EXPECT_EQ(MaskName(answer), pattern) << answer;
}

TEST(PointsFor, PaysByCluesShownAndTheMostBeforeAnyClue) {
  // The index is the number of clues shown: 0 and 1 both pay 100, then each further clue costs 20,
  // down to 20 at five.
  const int expected[] = {100, 100, 80, 60, 40, 20};
  for (int clues = 0; clues <= 5; ++clues) EXPECT_EQ(PointsFor(clues), expected[clues]) << clues;
}

}  // namespace
}  // namespace vistrels
