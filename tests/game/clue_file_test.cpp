/*
 * Checks the path a puzzle takes from fixed-width bytes to the player: one record formatted and
 * parsed, a whole file split, a record index picked, and a puzzle drawn through the door. The
 * record tests work on strings alone. The draw tests write data.inf into a fixture built afresh
 * for each test, so no file or clock state passes between them.
 */
#include "game/clue_file.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/errors.h"
#include "support/harness.h"

namespace vistrels {
namespace {

using testing::DoorFixture;

const Puzzle kElvis{"Elvis Presley", {"singer", "Memphis", "Graceland", "hound dog", "the king"}};

TEST(ClueRecord, HasTheFixedLayoutAndReadsBackWithoutPadding) {
  std::string record = FormatClueRecord(kElvis);
  ASSERT_EQ(record.size(), kClueRecordSize);
  EXPECT_EQ(record.substr(0, 30), "Elvis Presley" + std::string(17, ' '));
  EXPECT_EQ(record.substr(30, 25), "singer" + std::string(19, ' '));
  // Clue n starts at 30 + (n - 1) * 25, so the fifth starts at 130 and the record ends at 155.
  EXPECT_EQ(record.substr(130, 25), "the king" + std::string(17, ' '));
  EXPECT_EQ(ParseClueRecord(record), kElvis);
}

TEST(ClueRecord, KeepsLeadingBlanksAndCutsOverlongFields) {
  Puzzle odd{"  Spaced", {std::string(30, 'c'), "", "", "", ""}};
  Puzzle read = ParseClueRecord(FormatClueRecord(odd));
  EXPECT_EQ(read.answer, "  Spaced");
  EXPECT_EQ(read.clues[0], std::string(25, 'c'));
}

TEST(ParseClueFile, IgnoresATrailingPartialRecord) {
  std::string bytes = FormatClueRecord(kElvis) + FormatClueRecord(kElvis).substr(0, 100);
  EXPECT_EQ(ParseClueFile(bytes).size(), 1u);
}

TEST(PickRecord, StaysInRangeAndReachesEveryRecord) {
  std::set<size_t> picked;
  for (int step = 0; step < 2000; ++step) {
    size_t pick = PickRecord(36000.0 + step * 0.37, 7);
    ASSERT_LT(pick, 7u);
    picked.insert(pick);
  }
  EXPECT_EQ(picked.size(), 7u);
}

class DrawPuzzleTest : public ::testing::Test {
 protected:
  DoorFixture fixture;
};

TEST_F(DrawPuzzleTest, AOneRecordFileAlwaysYieldsThatRecordUpperCased) {
  Puzzle accented{"Pel\x82", {"f\x81tbol", "", "", "", ""}};
  fixture.dir.Write("data.inf", FormatClueRecord(accented) + "partial");
  for (int i = 0; i < 5; ++i) {
    fixture.clock.Advance(1.3);
    std::optional<Puzzle> drawn = DrawPuzzle(fixture.door);
    ASSERT_TRUE(drawn);
    // Upper-casing covers bytes above 0x7f too: 0x82 turns into 0x90 and 0x81 into 0x9a, which a
    // plain ASCII conversion would leave alone.
    EXPECT_EQ(drawn->answer, "PEL\x90");
    EXPECT_EQ(drawn->clues[0], "F\x9aTBOL");
  }
}

TEST_F(DrawPuzzleTest, AFileWithoutAWholeRecordHasNoPuzzle) {
  // One byte short of the 155 a record needs, so the file exists but holds no whole record.
  fixture.dir.Write("data.inf", std::string(154, ' '));
  EXPECT_FALSE(DrawPuzzle(fixture.door));
}

TEST_F(DrawPuzzleTest, AMissingFileIsFileNotFound) {
  try {
    DrawPuzzle(fixture.door);
    FAIL() << "no error";
  } catch (const RuntimeError& failure) {
    EXPECT_EQ(LoggedNumber(failure.failure.number), 53);
  }
}

}  // namespace
}  // namespace vistrels
