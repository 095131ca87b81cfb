// The league's top ten made from the standings with the door's bulletin code.
#include "league_bulletin.h"

#include <cstdio>

#include "bulletin/bulletin_files.h"
#include "bulletin/league_names.h"
#include "bulletin/name_case.h"
#include "files/file_rewrite.h"

namespace vistrels {

// Ranks the standings and lays the best players out twice, as the list that the bulletin drawing
// code takes and as plain text lines. Both forms ask Ranked for the same number of places and
// write a player as name and board tag, so they have to be changed together. WriteLeagueBulletins
// puts the list into two files; the other functions only return values.
std::string LeagueTitle(std::string_view league) {
  return "Vistrels " + std::string(league) + " League";
}

TopTenList LeagueTopTen(const Standings& standings) {
  TopTenList list;
  list.bulletin_path = std::string(kLeagueBulletinName);
  list.names.fill("NO NAME");
  std::vector<LeagueRecord> best = Ranked(standings, kTopTenPlaces);
  // Places beyond the ranked players keep the filler name and the list's initial score.
  for (size_t i = 0; i < best.size(); ++i) {
    list.names[i] = ProperName(best[i].name) + " [" + best[i].board + "]";
    list.scores[i] = best[i].points;
  }
  return list;
}

std::string StandingsText(std::string_view league, const Standings& standings) {
  // The count is of all players in the season, not of those listed below.
  std::string text = LeagueTitle(league) + ", season " + std::to_string(standings.season) + ", " +
                     std::to_string(standings.players.size()) + " players\n";
  std::vector<LeagueRecord> best = Ranked(standings, kTopTenPlaces);
  for (size_t i = 0; i < best.size(); ++i) {
    char line[128];
    // Eleven columns hold any 32-bit score, sign included. A name longer than 36 characters pushes
    // its line to the right and is not cut.
    std::snprintf(line, sizeof line, "%2zu. %-36s %11d  %s\n", i + 1,
                  (ProperName(best[i].name) + " [" + best[i].board + "]").c_str(),
                  static_cast<int>(best[i].points), best[i].last_play.c_str());
    text += line;
  }
  return text;
}

void WriteLeagueBulletins(std::string_view league, const Clock& clock, const Standings& standings) {
  TopTenList list = LeagueTopTen(standings);
  // Read once, so both bulletins carry the same time.
  LocalTime now = clock.Now();
  std::string title = LeagueTitle(league);
  FileRewrite plain(list.bulletin_path, PlainBulletin(title, now, list));
  FileRewrite colour(ColourBulletinPath(list.bulletin_path), ColourBulletin(title, now, list));
  plain.Commit();
  colour.Commit();
}

}  // namespace vistrels
