/*
 * Follows the top ten from its text form to the files on disk. The first tests work in memory: a
 * caller merged into a list, the data parsed and formatted, and the errors for data that is too
 * short. The UpdateTopTenTest cases then run the whole update in an output fixture and read the
 * data file back, covering first use, a stub file, another bulletin path and a damaged list.
 * ReadableTopTen is tested last, on what counts as a list at all.
 */
#include "bulletin/top_ten.h"

#include <gtest/gtest.h>

#include "bulletin/bulletin_files.h"
#include "platform/errors.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

// Scores 100, 90, ..., 10 for players A to J.
TopTenList Ladder() {
  TopTenList list;
  list.bulletin_path = "Wexlan.BLT";
  for (size_t i = 0; i < 10; ++i) {
    list.scores[i] = static_cast<int32_t>(100 - 10 * i);
    list.names[i] = std::string(1, static_cast<char>('A' + i));
  }
  return list;
}

// Flattens the list to "A:100 B:90 ..." so that one string comparison checks names, scores and
// order together, and a failure prints the whole list.
std::string Order(const TopTenList& list) {
  std::string order;
  for (size_t i = 0; i < 10; ++i)
    order += list.names[i] + ":" + std::to_string(list.scores[i]) + " ";
  return order;
}

struct MergeCase {
  const char* what;
  const char* user;
  int32_t score;
  const char* expected;
};

// A newcomer must beat the tenth score outright, takes that place and climbs past strictly lower
// scores: 55 replaces J:10 and stops below E:60. A caller already listed has the score
// overwritten, even by a worse one, so A falls from 100 to 5 and goes last, with nobody dropped.
TEST(MergeCaller, PlacesTheCallerAndSortsBestFirst) {
  const MergeCase cases[] = {
      {"enters at place 10 and sorts upwards", "new one", 55,
       "A:100 B:90 C:80 D:70 E:60 New One:55 F:50 G:40 H:30 I:20 "},
      {"a tie stays below the places above it", "new one", 50,
       "A:100 B:90 C:80 D:70 E:60 F:50 New One:50 G:40 H:30 I:20 "},
      {"a score equal to the tenth does not enter", "new one", 10,
       "A:100 B:90 C:80 D:70 E:60 F:50 G:40 H:30 I:20 J:10 "},
      {"a caller on the list takes a lower score", "a", 5,
       "B:90 C:80 D:70 E:60 F:50 G:40 H:30 I:20 J:10 A:5 "},
      {"a caller on the list moves up", "j", 95,
       "A:100 J:95 B:90 C:80 D:70 E:60 F:50 G:40 H:30 I:20 "},
  };
  for (const MergeCase& c : cases) {
    TopTenList list = Ladder();
    MergeCaller(list, c.user, c.score);
    EXPECT_EQ(Order(list), c.expected) << c.what;
  }
}

// The name match ignores case, so this caller is taken for the first of the ten default places and
// the other nine stay at 0.
TEST(MergeCaller, NoNameMatchesTheFirstDefaultPlace) {
  TopTenList list = ParseTopTen(DefaultTopTenData("Wexlan"));
  MergeCaller(list, "No Name", 30);
  EXPECT_EQ(list.names[0], "NO NAME");  // the stored name is kept
  EXPECT_EQ(list.scores[0], 30);
  EXPECT_EQ(list.scores[1], 0);
}

TEST(ParseTopTen, ReadsScoresAndNamesUpToTheFirstComma) {
  // The first comma ends the score, leaving later ones in the name, and 42.6 rounds to 43. A line
  // without a comma gives an empty name and 0. With the seven added below, the path and ten places
  // make the eleven lines required.
  std::string data = "C:\\BBS\\Wexlan.BLT\r\n 100 ,Smith, John\r\n  42.6,Ann\r\nno comma here\r\n";
  for (int i = 0; i < 7; ++i) data += "0,NO NAME\r\n";
  TopTenList list = ParseTopTen(data);
  EXPECT_EQ(list.bulletin_path, "C:\\BBS\\Wexlan.BLT");
  EXPECT_EQ(list.names[0], "Smith, John");
  EXPECT_EQ(list.scores[0], 100);
  EXPECT_EQ(list.scores[1], 43);
  EXPECT_EQ(list.names[2], "");
  EXPECT_EQ(list.scores[2], 0);
  // An empty place is written back as the score 0 and a bare comma.
  EXPECT_NE(FormatTopTenData(list).find("\r\n 43 ,Ann\r\n 0 ,\r\n"), std::string::npos);
}

TEST(ParseTopTen, FewerThanElevenLinesIsInputPastEnd) {
  try {
    ParseTopTen("Wexlan.BLT\r\n0,NO NAME\r\n");
    FAIL() << "no error";
  } catch (const RuntimeError& failure) {
    EXPECT_EQ(LoggedNumber(failure.failure.number), 62);
  }
}

// Each test gets its own fixture. Update returns the notice meant for the log, or nullopt when
// there is nothing to report.
class UpdateTopTenTest : public ::testing::Test {
 protected:
  std::optional<std::string> Update(int32_t score) {
    return UpdateTopTen({"Vistrels", GameFilesFor("", "Wexlan")}, fixture.clock, "JOHN SMITH",
                        score);
  }
  // Reads the file back, so the tests judge what was stored and not a list held in memory.
  TopTenList Stored() const { return ParseTopTen(fixture.dir.Read("Wexlan.BUL")); }
  OutputFixture fixture;
};

TEST_F(UpdateTopTenTest, FirstUseCreatesTheListAndAllThreeFiles) {
  EXPECT_EQ(Update(120), std::nullopt);
  TopTenList list = Stored();
  EXPECT_EQ(list.bulletin_path, "Wexlan.BLT");
  EXPECT_EQ(list.names[0], "John Smith");
  EXPECT_EQ(list.scores[0], 120);
  EXPECT_EQ(list.names[9], "NO NAME");
  EXPECT_TRUE(fixture.dir.Exists("Wexlan.BLT"));
  EXPECT_TRUE(fixture.dir.Exists("WexlanG.BLT"));
}

TEST_F(UpdateTopTenTest, ReplacesADataFileShorterThanTenBytes) {
  // Seven bytes: the file is replaced by a default list without a notice, and its own path x.BLT
  // is dropped with it.
  fixture.dir.Write("Wexlan.BUL", "x.BLT\r\n");
  EXPECT_EQ(Update(0), std::nullopt);
  TopTenList list = Stored();
  EXPECT_EQ(list.bulletin_path, "Wexlan.BLT");
  EXPECT_EQ(list.names[0], "NO NAME");  // a score of 0 does not enter
}

// The path stored in the data decides where the bulletins go; with no extension, the colour one is
// the same name with a G added.
TEST_F(UpdateTopTenTest, WritesTheBulletinsTheFirstLineNames) {
  std::string data = "TOPTEN\r\n";
  for (int i = 0; i < 10; ++i) data += "0,NO NAME\r\n";
  fixture.dir.Write("Wexlan.BUL", data);
  EXPECT_EQ(Update(7), std::nullopt);
  EXPECT_NE(fixture.dir.Read("TOPTEN").find(" 1. John Smith"), std::string::npos);
  EXPECT_NE(fixture.dir.Read("TOPTENG").find(" 1. John Smith"), std::string::npos);
}

// A list that cannot be read no longer fails every quit: it is set aside for
// the sysop, with a notice for the log, and a fresh list takes its place.
TEST_F(UpdateTopTenTest, ADataFileThatCannotBeReadIsKeptAsideAndBegunAfresh) {
  const std::pair<const char*, std::string> cases[] = {
      {"too few lines", "Wexlan.BLT\r\n 50 ,Ann\r\n"},
      {"binary noise",
       std::string("\x7f\x45LF\x02\x01\x01\0\0\0\0\0\r\n", 14) + std::string(200, '\n')},
  };
  for (const auto& [what, data] : cases) {
    fixture.dir.Write("Wexlan.BUL", data);
    std::optional<std::string> notice = Update(90);
    TopTenList list = Stored();
    EXPECT_EQ(list.bulletin_path, "Wexlan.BLT") << what;
    EXPECT_EQ(list.names[0], "John Smith") << what;
    EXPECT_EQ(list.names[1], "NO NAME") << what;
    // The second case also shows that a .bad file left by the first is replaced by the newer
    // damaged data.
    EXPECT_EQ(fixture.dir.Read("Wexlan.BUL.bad"), data) << what;
    EXPECT_EQ(notice, "Wexlan.BUL could not be read; kept as Wexlan.BUL.bad, a new list begun")
        << what;
  }
}

TEST(ReadableTopTen, WantsElevenLinesOfTextWithABulletinPath) {
  std::string good = DefaultTopTenData("Wexlan");
  EXPECT_TRUE(ReadableTopTen(good));
  EXPECT_TRUE(ReadableTopTen("B.BLT\n" + std::string(10, '\n')));  // empty places read as 0
  // Swaps the first line for an empty one: ten good places without a bulletin path are refused.
  EXPECT_FALSE(ReadableTopTen("\r\n" + good.substr(good.find('\n') + 1)));
  std::string noisy = good;
  // Offset 15 lies past the twelve bytes of "Wexlan.BLT" and its line end, so the control
  // character falls inside the list. The same character after the eleventh line does no harm.
  noisy[15] = '\x01';
  EXPECT_FALSE(ReadableTopTen(noisy));
  EXPECT_TRUE(ReadableTopTen(good + "\x01 after the list"));
}

}  // namespace
}  // namespace vistrels
