// The league's top ten as the door's bulletins draw it, each name with its tag.
#include "league_bulletin.h"

#include <gtest/gtest.h>

#include "bulletin/bulletin_files.h"

namespace vistrels {
namespace {

// Checks how league standings are turned into the door's top ten list, its plain bulletin and a
// text listing. Three() supplies the same standings to each test: one clear leader, and one name
// on two boards with equal points but different dates. The players are keyed by PlayerKey, which
// keeps those two apart.
Standings Three() {
  Standings standings;
  standings.season = 4;
  for (const LeagueRecord& record : {LeagueRecord{"ALPHA", 200, "2026-12-20", "JOHN SMITH"},
                                     LeagueRecord{"BETA", 300, "2026-12-21", "BOB STONE"},
                                     LeagueRecord{"BETA", 200, "2026-12-19", "JOHN SMITH"}})
    standings.players[PlayerKey(record)] = record;
  return standings;
}

TEST(LeagueBulletinTest, TheTopTenNamesEachPlayersBoard) {
  TopTenList list = LeagueTopTen(Three());
  EXPECT_EQ(list.bulletin_path, "LEAGUE.BLT");
  EXPECT_EQ(list.names[0], "Bob Stone [BETA]");
  // Both John Smiths have 200 points; ALPHA's played a day later and so ranks first.
  EXPECT_EQ(list.names[1], "John Smith [ALPHA]");
  EXPECT_EQ(list.names[2], "John Smith [BETA]");
  // Places beyond the three players are filled with this name and 0 points.
  EXPECT_EQ(list.names[3], "NO NAME");
  EXPECT_EQ(list.scores[0], 300);
  EXPECT_EQ(list.scores[3], 0);
}

TEST(LeagueBulletinTest, TheBulletinIsTheDoorsWithTheLeaguesHeading) {
  TopTenList list = LeagueTopTen(Three());
  std::string plain = PlainBulletin(LeagueTitle("VTL"), LocalTime{2026, 12, 21, 9, 30}, list);
  // The line end belongs to the search, so nothing may follow the heading on its line.
  EXPECT_NE(plain.find("Vistrels VTL League Top Ten Scores\r\n"), std::string::npos);
  EXPECT_NE(plain.find("           1. Bob Stone [BETA]"), std::string::npos);
}

TEST(LeagueBulletinTest, TheTextListsTheBestWithTheirLastPlay) {
  std::string text = StandingsText("VTL", Three());
  EXPECT_EQ(text.substr(0, text.find('\n')), "Vistrels VTL League, season 4, 3 players");
  EXPECT_NE(text.find(" 1. Bob Stone [BETA]"), std::string::npos);
  // This text ends its lines with a bare line feed, unlike the bulletin.
  EXPECT_NE(text.find("300  2026-12-21\n"), std::string::npos);
}

}  // namespace
}  // namespace vistrels
