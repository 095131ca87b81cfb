// The score file: record layout, the lookup in place, points added under the
// lock, writes that straddle a page.
#include "game/score_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>

#include "files/write_intent.h"
#include "support/harness.h"

namespace vistrels {
namespace {

// Exercises the score file as a store of 29-byte records that several calls share. A typical test
// puts bytes in wexlan.usr, takes a ScoreRecord with FindOrAddCaller, adds points through it and
// reads the raw file back, so both the record in hand and the disk are checked. The empty home
// path makes the names relative, and the plain rename and stat calls reach the same files, so the
// fixture's directory has to be the working directory. Several tests change the file between
// lookup and save, because a held record may be out of date.
const GameFiles kHomeFiles = GameFilesFor("", "Wexlan");

class ScoreFileTest : public ::testing::Test {
 protected:
  std::vector<ScoreRecord> Stored() const { return ParseScoreFile(dir.Read("wexlan.usr")); }
  // Passes both the points of the call and the total they would make on the record in hand. The
  // save normally adds the points to the score on disk; the total is stored only when the caller's
  // record has gone from the same file. The record is taken by reference because its score and
  // number are updated.
  static int32_t AddPoints(ScoreRecord& record, int64_t points) {
    return ScoreFile(kHomeFiles).AddPoints(record, points, AddClamped(record.score, points));
  }
  testing::TempDir dir;
};

TEST(ScoreRecordLayout, IsANameFieldAndALittleEndianScore) {
  // Three letters and 22 spaces fill the 25-byte name field, and the four score bytes run from the
  // lowest, 04, to the highest, 01.
  std::string bytes = FormatScoreRecord({"Ann", 0x01020304});
  EXPECT_EQ(bytes, "Ann" + std::string(22, ' ') + "\x04\x03\x02\x01");
  EXPECT_EQ(ParseScoreRecord(FormatScoreRecord({"Bob", -5})).score, -5);
}

TEST(AddClamped, HoldsTheTotalWithinThirtyTwoBits) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  // The sum would pass the limit by 50, so the arithmetic has to be done or checked in a wider
  // type than int32_t.
  EXPECT_EQ(AddClamped(kMost - 50, 100), kMost);
  EXPECT_EQ(AddClamped(kMost, kMost), kMost);
  EXPECT_EQ(AddClamped(std::numeric_limits<int32_t>::min(), -1),
            std::numeric_limits<int32_t>::min());
  EXPECT_EQ(AddClamped(20, 80), 100);
}

TEST_F(ScoreFileTest, ANewCallerIsAppendedWithScoreZeroAndFoundLater) {
  ScoreRecord first = FindOrAddCaller(kHomeFiles, "Ann Lee");
  // Record numbers count from 1 in file order, so the first caller of an empty directory gets
  // number 1.
  EXPECT_EQ(first, (ScoreRecord{ScoreNameField("Ann Lee"), 0, 1}));
  EXPECT_EQ(AddPoints(first, 180), 180);
  EXPECT_EQ(FindOrAddCaller(kHomeFiles, "Bob Ray").number, 2);
  EXPECT_EQ(FindOrAddCaller(kHomeFiles, "Ann Lee"),
            (ScoreRecord{ScoreNameField("Ann Lee"), 180, 1}));
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].name, ScoreNameField("Bob Ray"));
  EXPECT_FALSE(dir.Exists("wexlan.usr.lck")) << "the lock is on the file itself";
}

TEST_F(ScoreFileTest, LetterCaseCounts) {
  dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("ANN LEE"), 50}));
  // The stored capitals do not match, so the caller gets a new record with score 0 instead of the
  // 50 points.
  EXPECT_EQ(FindOrAddCaller(kHomeFiles, "Ann Lee").score, 0);
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(ScoreFileTest, ANameLongerThan25CharactersFindsItsOwnRecord) {
  std::string long_name = "Bartholomew Featherstonehaugh-Smythe";
  dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField(long_name), 60}));
  // The name has 36 characters but only "Bartholomew Featherstoneh" is stored. The lookup must cut
  // the sought name the same way, or each call would append another record.
  EXPECT_EQ(FindOrAddCaller(kHomeFiles, long_name).score, 60);
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].name, long_name.substr(0, 25));
}

TEST_F(ScoreFileTest, ATrailingPartialRecordIsOverwrittenByANewCaller) {
  // One record and four stray bytes make 33 bytes. The new record starts at offset 29, over the
  // stray bytes, and the file ends at 58.
  dir.Write("wexlan.usr", FormatScoreRecord({"Old", 7}) + "junk");
  EXPECT_EQ(FindOrAddCaller(kHomeFiles, "New").number, 2);
  EXPECT_EQ(dir.Read("wexlan.usr").size(), 2 * kScoreRecordSize);
  EXPECT_EQ(Stored()[1], (ScoreRecord{ScoreNameField("New"), 0, 2}));
}

TEST_F(ScoreFileTest, TheSameCallerOnTwoNodesKeepsBothNodesPoints) {
  dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("Ann"), 500}));
  ScoreRecord node1 = FindOrAddCaller(kHomeFiles, "Ann"),
              node2 = FindOrAddCaller(kHomeFiles, "Ann");
  EXPECT_EQ(AddPoints(node1, 100), 600);
  // This record still says 500, so the total passed in is 540. The result is 640 because the 40
  // points go on top of the 600 now stored.
  EXPECT_EQ(AddPoints(node2, 40), 640);
  EXPECT_EQ(node2.score, 640);
  EXPECT_EQ(Stored()[0].score, 640);
}

TEST_F(ScoreFileTest, ARunningTotalNearTheLimitIsClampedWhenStored) {
  dir.Write("wexlan.usr",
            FormatScoreRecord({ScoreNameField("Ann"), std::numeric_limits<int32_t>::max() - 10}));
  ScoreRecord mine = FindOrAddCaller(kHomeFiles, "Ann");
  EXPECT_EQ(AddPoints(mine, 100), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Stored()[0].score, std::numeric_limits<int32_t>::max());
}

TEST_F(ScoreFileTest, APointsSaveFindsTheRecordWhereItIsNow) {
  ScoreRecord mine = FindOrAddCaller(kHomeFiles, "Ann");  // record 1
  // Meanwhile the sysop puts another caller first, then removes Ann.
  dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("Cy"), 10}) +
                              FormatScoreRecord({ScoreNameField("Ann"), 5}));
  // The record was taken as number 1 with score 0. The save finds Ann by name at number 2 and adds
  // 90 to the 5 stored there.
  EXPECT_EQ(AddPoints(mine, 90), 95);
  EXPECT_EQ(mine.number, 2);
  dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("Cy"), 10}));
  // Ann is gone from the file, so she is appended with the full total, 95 + 20 = 115, and not with
  // just the 20 points.
  EXPECT_EQ(ScoreFile(kHomeFiles).AddPoints(mine, 20, 115), 115);
  std::vector<ScoreRecord> stored = Stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].score, 10);
  EXPECT_EQ(stored[1], (ScoreRecord{ScoreNameField("Ann"), 115, 2}));
}

// A new season: the score file is renamed away (kept as the old season's)
// and a new one put in its place while calls hold records of the old one.
TEST_F(ScoreFileTest, ARecordOfAReplacedScoreFileTakesOnlyTheCallsPointsToTheNewOne) {
  std::string old_season = FormatScoreRecord({ScoreNameField("Cy"), 10}) +
                           FormatScoreRecord({ScoreNameField("Ann"), 500});
  dir.Write("wexlan.usr", old_season);
  ScoreRecord ann = FindOrAddCaller(kHomeFiles, "Ann"), cy = FindOrAddCaller(kHomeFiles, "Cy");
  // The old file lives on under another name, so the new wexlan.usr is a different file from the
  // one both records were read from.
  std::filesystem::rename("wexlan.usr", "season1.usr");
  dir.Write("wexlan.usr", FormatScoreRecord({ScoreNameField("Bo"), 7}) +
                              FormatScoreRecord({ScoreNameField("Cy"), 3}));

  // The total passed in is 600, but it belongs to the old file. Ann has no record in the new one,
  // so she starts there with the 100 points of this call.
  EXPECT_EQ(AddPoints(ann, 100), 100) << "not the 600 of both seasons";
  EXPECT_EQ(AddPoints(cy, 40), 43) << "Cy played in the new season already";
  EXPECT_EQ(AddPoints(ann, 20), 120) << "found in the new file now";
  std::vector<ScoreRecord> stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[1], (ScoreRecord{ScoreNameField("Cy"), 43, 2}));
  EXPECT_EQ(stored[2], (ScoreRecord{ScoreNameField("Ann"), 120, 3}));
  EXPECT_EQ(dir.Read("season1.usr"), old_season) << "nothing written to the old season";
}

// Record k's score field starts at (k - 1) * 29 + 25; find one that crosses
// a page boundary, where a single write could be split by a kill. It is
// written in place, through the intent record beside the score file, so it
// needs no room for a copy of the file.
TEST_F(ScoreFileTest, AScoreAcrossAPageBoundaryIsWrittenThroughTheIntentRecord) {
  // The loop stops at record 565, whose score starts at 564 * 29 + 25 = 16381. Three of its bytes
  // lie before the page boundary at 16384 and one after it.
  int64_t straddling = 1;
  while (((straddling - 1) * 29 + 25) % 4096 <= 4092) ++straddling;
  std::string bytes;
  for (int64_t k = 1; k <= straddling + 1; ++k)
    bytes += FormatScoreRecord({ScoreNameField("Caller " + std::to_string(k)), 1});
  dir.Write("wexlan.usr", bytes);
  struct stat before;
  ASSERT_EQ(stat("wexlan.usr", &before), 0);

  ScoreRecord mine = FindOrAddCaller(kHomeFiles, "Caller " + std::to_string(straddling));
  // The stored 1 becomes 0x01010101, which changes bytes on both sides of the boundary.
  EXPECT_EQ(AddPoints(mine, 0x01010100), 0x01010101);
  std::string expected = bytes;
  expected.replace(static_cast<size_t>((straddling - 1) * 29 + 25), 4, "\x01\x01\x01\x01");
  EXPECT_EQ(dir.Read("wexlan.usr"), expected);
  struct stat after;
  ASSERT_EQ(stat("wexlan.usr", &after), 0);
  // The same inode shows that the file was changed in place, not replaced by a renamed copy.
  EXPECT_EQ(after.st_ino, before.st_ino) << "no copy";
  EXPECT_EQ(after.st_mode, before.st_mode);
  // The intent record stays on disk after the write but must be cleared, so that it no longer
  // describes a pending change.
  EXPECT_EQ(dir.Read("wexlan.usr.intent"), ClearedIntent());
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.exists();
  EXPECT_EQ(files, 2) << "the score file and its intent record, no temporary file";
}

}  // namespace
}  // namespace vistrels
