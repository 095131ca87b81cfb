// The score file ranked: every record best first, and the top ten by the
// door's list rules.
#include "game/score_ranking.h"

#include <gtest/gtest.h>

#include "game/score_file.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

// Checks how the records of one score file become ranked lists. Each file test writes its records
// through Scores() and then calls RankedScores for the plain ranking or TopTenOfScores for the
// filtered one; BestOf is tested on entries held in memory.
class ScoreRankingTest : public ::testing::Test {
 protected:
  void Scores(const std::vector<std::pair<std::string, int32_t>>& records) {
    std::string bytes;
    for (const auto& [name, score] : records)
      bytes += FormatScoreRecord({ScoreNameField(name), score});
    // The four extra bytes are an incomplete record at the end, which the rankings must ignore.
    dir.Write("wexlan.usr", bytes + "part");
  }
  testing::TempDir dir;
};

TEST_F(ScoreRankingTest, NoScoreFileIsNoPlayers) {
  EXPECT_TRUE(RankedScores(10).empty());
  EXPECT_TRUE(TopTenOfScores().empty());
  EXPECT_FALSE(dir.Exists("wexlan.usr")) << "nothing made";
}

TEST_F(ScoreRankingTest, ListsEveryRecordBestFirstEqualPointsInFileOrder) {
  Scores({{"low", -5}, {"B", 20}, {"A", 30}, {"C", 20}, {"none", 0}});
  EXPECT_EQ(RankedScores(SIZE_MAX),
            (std::vector<RankedScore>{
                {"A", 30, ""}, {"B", 20, ""}, {"C", 20, ""}, {"none", 0, ""}, {"low", -5, ""}}));
  // The limit applies after sorting: A stands third in the file and still comes first.
  EXPECT_EQ(RankedScores(2), (std::vector<RankedScore>{{"A", 30, ""}, {"B", 20, ""}}));
}

TEST_F(ScoreRankingTest, TheTopTenHoldsTheBestTenAboveZeroOnceANameUnderItsProperName) {
  std::vector<std::pair<std::string, int32_t>> records;
  for (int i = 1; i <= 14; ++i) records.push_back({"player " + std::to_string(i), i * 10});
  // Without the merge by name, the 140 points of "player 14" would take second place.
  records.push_back({"PLAYER 14", 500});  // the same name in capitals: its best score counts
  records.push_back({"john smith iii", 130});
  records.push_back({"tie", 130});
  records.push_back({"zero", 0});
  Scores(records);
  std::vector<RankedScore> top = TopTenOfScores();
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0], (RankedScore{"Player 14", 500, ""}));
  // Three names share 130 points and keep their file order, so player 13 comes before the two
  // added later.
  EXPECT_EQ(top[1], (RankedScore{"Player 13", 130, ""}));
  EXPECT_EQ(top[2], (RankedScore{"John Smith III", 130, ""}));
  EXPECT_EQ(top[3], (RankedScore{"Tie", 130, ""}));
  // Players 12 down to 7 fill the last six places, so player 6 with 60 points is the first left
  // out.
  EXPECT_EQ(top[9], (RankedScore{"Player 7", 70, ""}));
}

TEST(BestOf, KeepsTheOrderOfEqualPoints) {
  // The limit of 3 falls between a and c, which both have 1 point. Only a stable order guarantees
  // that a is the one kept.
  std::vector<RankedScore> entries = {{"a", 1, "X"}, {"b", 5, "X"}, {"c", 1, "Y"}, {"d", 9, "Y"}};
  EXPECT_EQ(BestOf(entries, 3),
            (std::vector<RankedScore>{{"d", 9, "Y"}, {"b", 5, "X"}, {"a", 1, "X"}}));
}

}  // namespace
}  // namespace vistrels
