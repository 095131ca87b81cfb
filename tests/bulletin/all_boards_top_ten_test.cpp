// Every board's top ten together: the places merged best first, each name
// with its board's tag in a column that keeps the bulletin's scores in place,
// the lists read from the game directory and every board's space.
#include "bulletin/all_boards_top_ten.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bulletin/bulletin_files.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

// Places not given are filled as 0 and "NO NAME", the form an empty place has, so a test names
// just the places it cares about; entries past the tenth are ignored.
TopTenList ListOf(std::vector<std::pair<int32_t, std::string>> places) {
  TopTenList list;
  list.bulletin_path = "Wexlan.BLT";
  for (size_t i = 0; i < 10; ++i) {
    bool filled = i < places.size();
    list.scores[i] = filled ? places[i].first : 0;
    list.names[i] = filled ? places[i].second : "NO NAME";
  }
  return list;
}

std::string DataOf(const TopTenList& list) { return FormatTopTenData(list); }

// With a tag the name is padded or cut to 32 characters, then a blank and the tag follow: "John
// Smith" is 10 long and gets 22 blanks. Without a tag the name stays as it is, unpadded.
TEST(TaggedName, TheTagStandsInItsColumnAfterTheName) {
  EXPECT_EQ(TaggedName("John Smith", ""), "John Smith");
  EXPECT_EQ(TaggedName("John Smith", "GM"), "John Smith" + std::string(22, ' ') + " GM");
  std::string long_name(40, 'x');
  EXPECT_EQ(TaggedName(long_name, "ABCDEFGH"), std::string(32, 'x') + " ABCDEFGH");
}

// Ann Lee's 500 stands before John Smith's 500 because her list was passed first. John Smith
// appears twice: the same name on two boards is two entries, told apart by the tag.
TEST(MergeBoardLists, BestFirstEqualScoresInTheListsOrderEmptyPlacesLeftOut) {
  TopTenList merged = MergeBoardLists({{"", ListOf({{500, "Ann Lee"}, {100, "Bob Ray"}})},
                                       {"GM", ListOf({{700, "John Smith"}, {100, "Cy Young"}})},
                                       {"DP", ListOf({{500, "John Smith"}})}});
  const std::pair<int32_t, std::string> expected[] = {
      {700, TaggedName("John Smith", "GM")}, {500, "Ann Lee"},
      {500, TaggedName("John Smith", "DP")}, {100, "Bob Ray"},
      {100, TaggedName("Cy Young", "GM")},   {0, "NO NAME"}};
  for (size_t i = 0; i < 10; ++i) {
    // The index stops at 5, so places 5 to 9 are all compared with the one empty entry that ends
    // the table.
    const auto& [score, name] = expected[std::min<size_t>(i, 5)];
    EXPECT_EQ(merged.scores[i], score) << i;
    EXPECT_EQ(merged.names[i], name) << i;
  }
}

TEST(MergeBoardLists, OnlyTheTenBest) {
  std::vector<BoardList> lists;
  for (const char* tag : {"A", "B"}) {
    std::vector<std::pair<int32_t, std::string>> places;
    // Board A holds 105, 95 down to 15 and board B 100, 90 down to 10. Interleaved, the ten best
    // run 105, 100, 95 and so on to 60, five from each board.
    for (int i = 0; i < 10; ++i) places.push_back({100 - i * 10 + (tag[0] == 'A' ? 5 : 0), "P"});
    lists.push_back({tag, ListOf(places)});
  }
  TopTenList merged = MergeBoardLists(lists);
  EXPECT_EQ(merged.scores[0], 105);
  EXPECT_EQ(merged.scores[9], 60);
}

// The plain bulletin's scores stay in columns 57-66 with the longest name and tag.
TEST(MergeBoardLists, TheScoresKeepTheirColumns) {
  TopTenList merged = MergeBoardLists({{"ABCDEFGH", ListOf({{12345, std::string(45, 'N')}})}});
  LocalTime when{};
  std::string bulletin = PlainBulletin("Vistrels", when, merged);
  // The search lands on the blank just before the 1, after the line's 10 leading blanks, which is
  // why the 66-column line measures 56 from here.
  std::string first_place = bulletin.substr(bulletin.find(" 1. "));
  first_place = first_place.substr(0, first_place.find("\r\n"));
  EXPECT_EQ(first_place.size(), 66u - 10);
  EXPECT_EQ(first_place.substr(first_place.size() - 10), "     12345");
  EXPECT_NE(first_place.find(" ABCDEFGH "), std::string::npos);
}

TEST(ReadBoardLists, TheGameDirectoryAndEveryBoardWithAListNothingMade) {
  testing::TempDir dir;
  dir.Write("Wexlan.BUL", DataOf(ListOf({{10, "Home"}})));
  dir.Write("boards/GM/Wexlan.BUL", DataOf(ListOf({{20, "Gold"}})));
  dir.Write("boards/DP/Wexlan.BUL", DataOf(ListOf({{30, "Party"}})));
  dir.Write("boards/BAD/Wexlan.BUL", "Wexlan.BLT\r\n");  // damaged: left out
  std::filesystem::create_directories("boards/NEW");     // no list yet
  // DP is expected before GM although GM was written first, so the boards come in tag order after
  // the untagged game directory. BAD and NEW yield no entry, and reading must neither repair the
  // one nor create a file in the other.
  std::vector<BoardList> lists = ReadBoardLists("Wexlan");
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].board_tag, "");
  EXPECT_EQ(lists[0].list.names[0], "Home");
  EXPECT_EQ(lists[1].board_tag, "DP");
  EXPECT_EQ(lists[2].board_tag, "GM");
  EXPECT_FALSE(dir.Exists("boards/NEW/Wexlan.BUL"));
  EXPECT_EQ(dir.Read("boards/BAD/Wexlan.BUL"), "Wexlan.BLT\r\n");
}

}  // namespace
}  // namespace vistrels
