// Standings to and from their file, and the players ranked.
#include "standings.h"

#include <algorithm>

namespace vistrels {
namespace {

// Board and name settle the last ties, so two different players never rank equal. That keeps the
// order repeatable, though the players come from an unordered map.
bool Better(const LeagueRecord& a, const LeagueRecord& b) {
  if (a.points != b.points) return a.points > b.points;
  if (a.last_play != b.last_play) return a.last_play > b.last_play;
  if (a.board != b.board) return a.board < b.board;
  return a.name < b.name;
}

// Pointers into the standings, so that ranking a million players copies none.
std::vector<const LeagueRecord*> AllPlayers(const Standings& standings) {
  std::vector<const LeagueRecord*> players;
  players.reserve(standings.players.size());
  for (const auto& [key, record] : standings.players) players.push_back(&record);
  return players;
}

bool BetterAt(const LeagueRecord* a, const LeagueRecord* b) { return Better(*a, *b); }

}  // namespace

// The newline keeps pairs apart that would otherwise join alike: board "ab" with name "c", and
// board "a" with name "bc".
std::string PlayerKey(const LeagueRecord& record) { return record.board + "\n" + record.name; }

// If the file names an origin or a player twice, the later entry wins. League, origin and tag are
// not kept; StandingsFile takes them from the configuration.
Standings StandingsFromFile(const LeagueFile& file) {
  Standings standings;
  standings.season = file.season;
  standings.sequence = file.sequence;
  for (const SeenOrigin& seen : file.seen) standings.seen[seen.address] = seen.sequence;
  standings.wanted.insert(file.wanted.begin(), file.wanted.end());
  standings.players.reserve(file.records.size());
  for (const LeagueRecord& record : file.records) standings.players[PlayerKey(record)] = record;
  return standings;
}

LeagueFile StandingsFile(const Standings& standings, const LeagueConfig& config) {
  LeagueFile file;
  file.league = config.league;
  file.season = standings.season;
  file.kind = LeagueKind::kStandings;
  file.origin = FormatFtnAddress(config.address);
  file.tag = config.tag;
  // The file's number is at least 1: fresh standings at 0 are written as 1, while 7 stays 7.
  file.sequence = std::max<int64_t>(standings.sequence, 1);
  file.whole = true;
  for (const auto& [address, sequence] : standings.seen) file.seen.push_back({address, sequence});
  file.wanted.assign(standings.wanted.begin(), standings.wanted.end());
  std::vector<const LeagueRecord*> players = AllPlayers(standings);
  std::sort(players.begin(), players.end(), BetterAt);
  file.records.reserve(players.size());
  for (const LeagueRecord* player : players) file.records.push_back(*player);
  return file;
}

// Only the first `count` places are sorted, which is cheaper than ranking everyone. The count is
// cut to the number of players, so asking for 10 of 3 returns 3. The result holds copies, so it
// outlives changes to the standings.
std::vector<LeagueRecord> Ranked(const Standings& standings, size_t count) {
  std::vector<const LeagueRecord*> players = AllPlayers(standings);
  count = std::min(count, players.size());
  std::partial_sort(players.begin(), players.begin() + static_cast<long>(count), players.end(),
                    BetterAt);
  std::vector<LeagueRecord> best;
  for (size_t i = 0; i < count; ++i) best.push_back(*players[i]);
  return best;
}

}  // namespace vistrels
