// A season's reset: the old season kept (its score file, its top ten in the
// hall of fame), the new one begun empty, and the points of calls on either
// side of it each in one season.
#include "season_reset.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "bulletin/top_ten.h"
#include "game/score_file.h"
#include "support/fakes.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

class SeasonResetTest : public ::testing::Test {
 protected:
  static std::string Records(const std::vector<std::pair<std::string, int32_t>>& records) {
    std::string bytes;
    for (const auto& [name, score] : records)
      bytes += FormatScoreRecord({ScoreNameField(name), score});
    return bytes;
  }
  std::vector<Season> Hall() const { return ParseHallOfFame(dir.Read("halloffame.json")).value(); }

  testing::TempDir dir;
  testing::FakeClock clock{{2026, 12, 21, 9, 0, 0}};
  TopTenOwner owner{"Vistrels", GameFilesFor("", "Wexlan")};
};

TEST_F(SeasonResetTest, KeepsTheOldSeasonAndBeginsTheNewOneEmpty) {
  std::string old_scores = Records({{"ANN LEE", 300}, {"BO", 100}, {"CY", 0}});
  dir.Write("wexlan.usr", old_scores);
  UpdateTopTen(owner, clock, "ANN LEE", 300);

  Season first = ResetSeason(owner, clock);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.ended, "2026-12-21");
  EXPECT_EQ(first.top_ten, (std::vector<HallPlace>{{1, "Ann Lee", 300}, {2, "Bo", 100}}));
  EXPECT_EQ(Hall(), std::vector<Season>{first});
  EXPECT_EQ(dir.Read("wexlan.usr"), "");
  EXPECT_EQ(dir.Read("wexlan.usr.season1"), old_scores);
  TopTenList list = ReadTopTen(owner.files).list;
  EXPECT_EQ(list.scores, (std::array<int32_t, 10>{}));
  EXPECT_EQ(list.names[0], "NO NAME");
  EXPECT_EQ(list.bulletin_path, "Wexlan.BLT");
  EXPECT_EQ(dir.Read("WexlanG.BLT").find("Ann"), std::string::npos) << "the bulletins too";

  clock.Advance(7 * 86400.0);
  dir.Write("wexlan.usr", Records({{"DEE", 40}}));
  Season second = ResetSeason(owner, clock);
  EXPECT_EQ(second.number, 2);
  EXPECT_EQ(second.began, "2026-12-21") << "the day the last one ended";
  EXPECT_EQ(second.top_ten, (std::vector<HallPlace>{{1, "Dee", 40}}));
  EXPECT_EQ(Hall(), (std::vector<Season>{first, second}));
}

TEST_F(SeasonResetTest, KeepsTheOldScoreFileItselfUnderTheNextFreeSeasonsName) {
  dir.Write("wexlan.usr", Records({{"ANN", 5}}));
  dir.Write("wexlan.usr.season1", "left by a reset cut short");
  struct stat before, kept;
  ASSERT_EQ(stat("wexlan.usr", &before), 0);
  EXPECT_EQ(ResetSeason(owner, clock).number, 2);
  ASSERT_EQ(stat("wexlan.usr.season2", &kept), 0);
  EXPECT_EQ(kept.st_ino, before.st_ino) << "the file itself, so its identity stays taken";
  EXPECT_EQ(dir.Read("wexlan.usr.season1"), "left by a reset cut short");
  EXPECT_EQ(Hall()[0].number, 2);
}

TEST_F(SeasonResetTest, ADamagedHallOfFameStopsTheResetWithNothingChanged) {
  for (const char* damaged : {"{not json", "{\"version\":2,\"seasons\":[]}",
                              "{\"version\":1,\"seasons\":[{\"season\":\"one\"}]}"}) {
    dir.Write("wexlan.usr", Records({{"ANN", 5}}));
    dir.Write("halloffame.json", damaged);
    EXPECT_THROW(ResetSeason(owner, clock), DamagedHallOfFame) << damaged;
    EXPECT_EQ(dir.Read("wexlan.usr"), Records({{"ANN", 5}}));
    EXPECT_EQ(dir.Read("halloffame.json"), damaged);
    EXPECT_FALSE(dir.Exists("wexlan.usr.season1"));
  }
}

// A call reads its record at its start and adds its points at its end: the
// points of one that ended before the reset are in the old season, of one
// that ends after it in the new, never in both.
TEST_F(SeasonResetTest, EachCallsPointsAreInOneSeason) {
  dir.Write("wexlan.usr", Records({{"ANN", 500}}));
  ScoreRecord ann = FindOrAddCaller(owner.files, "ANN"), bo = FindOrAddCaller(owner.files, "BO");
  ScoreFile(owner.files).AddPoints(bo, 70, 70);
  ResetSeason(owner, clock);
  EXPECT_EQ(ScoreFile(owner.files).AddPoints(ann, 100, 600), 100);

  EXPECT_EQ(dir.Read("wexlan.usr"), Records({{"ANN", 100}}));
  EXPECT_EQ(dir.Read("wexlan.usr.season1"), Records({{"ANN", 500}, {"BO", 70}}));
  EXPECT_EQ(Hall()[0].top_ten, (std::vector<HallPlace>{{1, "Ann", 500}, {2, "Bo", 70}}));
}

}  // namespace
}  // namespace vistrels
