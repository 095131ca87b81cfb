/*
 * Pins down the two top ten bulletins, plain text and ANSI colour, that are built from one list
 * and one time. KnownList and kWhen feed both builders, whose output is compared byte for byte
 * with text assembled here by hand. The colour bulletin is also run through a terminal emulator,
 * because its cursor moves make columns hard to see in the raw bytes. A last test feeds overlong
 * names to both and checks that the scores stay put.
 */
#include "bulletin/bulletin_files.h"

#include <gtest/gtest.h>

#include "bulletin/top_ten.h"
#include "platform/text.h"
#include "support/pyte_screen.h"

namespace vistrels {
namespace {

// Appears in the bulletins as 03-01-1996 at 09:05; the 42 shows up nowhere in the expected text.
const LocalTime kWhen{1996, 3, 1, 9, 5, 42, 0.0};

TopTenList KnownList() {
  TopTenList list = ParseTopTen(DefaultTopTenData("Wexlan"));
  list.scores[0] = 300;
  list.names[0] = "Jane Doe";
  list.scores[1] = 120;
  list.names[1] = "Bob";
  return list;
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// A stem of eight characters is full, so its last one gives way to the G; a shorter stem grows by
// one. The stem ends at the first dot of the file name, as A.B.C shows, while a dot in a directory
// such as bbs.d does not count.
TEST(ColourBulletinPath, PutsAGAtTheEndOfTheStem) {
  const std::pair<const char*, const char*> cases[] = {
      {"BULLETIN.BLT", "BULLETIG.BLT"},
      {"TOPTEN", "TOPTENG"},
      {"TOPTENXX", "TOPTENXG"},
      {"C:\\BBS\\Wexlan.BLT", "C:\\BBS\\WexlanG.BLT"},
      {"/srv/bbs.d/TOPTEN", "/srv/bbs.d/TOPTENG"},
      {"A.B.C", "AG.B.C"},
  };
  for (auto [plain, colour] : cases) EXPECT_EQ(ColourBulletinPath(plain), colour) << plain;
}

TEST(PlainBulletin, IsByteForByteTheKnownText) {
  std::string rule(79, '=');
  std::string expected = Blanks(28) + "Vistrels Top Ten Scores\r\n" + Blanks(22) +
                         "Last updated on 03-01-1996 at 09:05\r\n" + rule + "\r\n";
  // Each line reaches column 56 before its ten-wide score: here 10 + 12 + 34. Place 10 has one
  // leading blank less for its extra digit: 9 + 12 + 35.
  expected += Blanks(10) + " 1. Jane Doe" + Blanks(34) + "       300\r\n";
  expected += Blanks(10) + " 2. Bob" + Blanks(39) + "       120\r\n";
  for (int place = 3; place <= 9; ++place)
    expected +=
        Blanks(10) + " " + std::to_string(place) + ". NO NAME" + Blanks(35) + "         0\r\n";
  expected += Blanks(9) + " 10. NO NAME" + Blanks(35) + "         0\r\n";
  expected += rule + "\r\n";
  EXPECT_EQ(PlainBulletin("Vistrels", kWhen, KnownList()), expected);
}

TEST(ColourBulletin, IsByteForByteTheKnownText) {
  std::string esc = "\x1b";
  std::string cyan = esc + "[1;36;40m", rule = esc + "[1;33;40m" + std::string(79, '\xCD');
  std::string expected = esc + "[1;37;40m" + esc + "[28CVistrels Top Ten Scores\r\n" + esc +
                         "[1;32;40m" + esc + "[22CLast updated on 03-01-1996 at 09:05\r\n" + rule +
                         "\r\n";
  std::string red = esc + "[1;31;40m";
  // Gaps are cursor-right moves instead of blanks: 11 + 12 characters + 37 puts the score at
  // column 61. The first place is red, the others cyan.
  expected += red + esc + "[11C 1. Jane Doe" + red + esc + "[37C       300\r\n";
  expected += cyan + esc + "[11C 2. Bob" + cyan + esc + "[42C       120\r\n";
  for (int place = 3; place <= 9; ++place)
    expected += cyan + esc + "[11C " + std::to_string(place) + ". NO NAME" + cyan + esc +
                "[38C         0\r\n";
  expected += cyan + esc + "[10C 10. NO NAME" + cyan + esc + "[38C         0\r\n";
  expected += rule + "\r\n";
  EXPECT_EQ(ColourBulletin("Vistrels", kWhen, KnownList()), expected);
}

TEST(ColourBulletin, ATerminalShowsTheScoresInColumns61To70) {
  testing::TerminalScreen screen =
      testing::RenderInTerminal(ColourBulletin("Vistrels", kWhen, KnownList()));
  // Title, date and rule fill rows 1 to 3, so the first place is on row 4 and the tenth on row 13.
  EXPECT_EQ(screen.RowText(4).substr(60, 10), "       300");
  EXPECT_EQ(screen.RowText(4).substr(11, 12), " 1. Jane Doe");
  EXPECT_EQ(screen.RowText(13).substr(10, 12), " 10. NO NAME");
  EXPECT_EQ(screen.At(4, 13).fg, "red");
  EXPECT_EQ(screen.At(5, 13).fg, "cyan");
}

// A name too long for the line is cut so that the score keeps its columns.
TEST(Bulletins, AnOverlongNameNeverPushesTheScoreOut) {
  TopTenList list = KnownList();
  list.names[0] = std::string(70, 'x');
  list.names[9] = std::string(70, 'y');
  list.scores[9] = 1;
  std::string plain = PlainBulletin("Vistrels", kWhen, list);
  std::vector<std::string> lines = SplitLines(plain);
  // Indexes 3 and 12 are the first and tenth places. The name runs right up to the score, so
  // position 55 holds its last letter, x for the first and y for the tenth.
  for (size_t line : {3u, 12u}) {
    ASSERT_EQ(lines[line].size(), 66u);
    EXPECT_EQ(lines[line][55], 'x' + (line == 12 ? 1 : 0));
  }
  EXPECT_EQ(lines[3].substr(56), "       300");
  testing::TerminalScreen screen =
      testing::RenderInTerminal(ColourBulletin("Vistrels", kWhen, list));
  EXPECT_EQ(screen.RowText(4).substr(60, 10), "       300");
  EXPECT_EQ(screen.RowText(13).substr(60, 10), "         1");
  EXPECT_EQ(screen.RowText(4).substr(56, 4), "x   ");  // the move still leaves a gap
}

}  // namespace
}  // namespace vistrels
