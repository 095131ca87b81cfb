#include "game/score_file.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace vistrels {
namespace {

class ScoreFileTest : public ::testing::Test {
 protected:
  std::vector<ScoreRecord> Stored() const { return ParseScoreFile(dir.Read("wexlan.usr")); }
  testing::TempDir dir;
};

TEST(ScoreRecordLayout, IsANameFieldAndALittleEndianScore) {
  std::string bytes = FormatScoreRecord({"Ann", 0x01020304});
  EXPECT_EQ(bytes, "Ann" + std::string(22, ' ') + "\x04\x03\x02\x01");
  EXPECT_EQ(ParseScoreRecord(FormatScoreRecord({"Bob", -5})).score, -5);
}

TEST_F(ScoreFileTest, ANewCallerIsAppendedWithScoreZeroAndFoundLater) {
  ScoreRecord first = FindOrAddCaller("Ann Lee");
  EXPECT_EQ(first, (ScoreRecord{ScoreNameField("Ann Lee"), 0}));
  StoreScore({first.name, 180});
  FindOrAddCaller("Bob Ray");
  EXPECT_EQ(FindOrAddCaller("Ann Lee").score, 180);
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].name, ScoreNameField("Bob Ray"));
}

TEST_F(ScoreFileTest, LetterCaseCounts) {
  StoreScore({ScoreNameField("ANN LEE"), 50});
  EXPECT_EQ(FindOrAddCaller("Ann Lee").score, 0);
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(ScoreFileTest, ANameLongerThan25CharactersFindsItsOwnRecord) {
  std::string long_name = "Bartholomew Featherstonehaugh-Smythe";
  StoreScore({ScoreNameField(long_name), 60});
  EXPECT_EQ(FindOrAddCaller(long_name).score, 60);
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].name, long_name.substr(0, 25));
}

TEST_F(ScoreFileTest, ATrailingPartialRecordIsOverwrittenByANewCaller) {
  dir.Write("wexlan.usr", FormatScoreRecord({"Old", 7}) + "junk");
  FindOrAddCaller("New");
  std::string bytes = dir.Read("wexlan.usr");
  EXPECT_EQ(bytes.size(), 2 * kScoreRecordSize);
  EXPECT_EQ(Stored()[1], (ScoreRecord{ScoreNameField("New"), 0}));
}

TEST_F(ScoreFileTest, StoringPlacesTheRecordByNameAtWriteTime) {
  ScoreRecord mine = FindOrAddCaller("Ann");
  // Another node adds a caller, and one record vanishes, meanwhile.
  StoreScore({ScoreNameField("Cy"), 10});
  dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("Cy"), 10}));
  StoreScore({mine.name, 90});
  std::vector<ScoreRecord> stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].score, 10);
  EXPECT_EQ(stored[1], (ScoreRecord{ScoreNameField("Ann"), 90}));
}

}  // namespace
}  // namespace vistrels
