// The league's standings as the toss keeps them: the season, the last file
// taken from each origin, the boards asked for a whole export, and every
// player by (board, name). Saved as a standings league file (league.std).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "league_config.h"
#include "league_file.h"

namespace vistrels {

struct Standings {
  int64_t season = 1;
  int64_t sequence = 0;  // the standings' own number: the hub's count, a member's last from the hub
  std::map<std::string, int64_t> seen;  // origin address -> its last sequence applied
  std::set<std::string> wanted;         // origins asked for a whole export
  std::unordered_map<std::string, LeagueRecord> players;  // by PlayerKey
};

/// The key of a player: board and name.
std::string PlayerKey(const LeagueRecord& record);

/// Standings as a saved or received standings file holds them.
Standings StandingsFromFile(const LeagueFile& file);

/// The standings as a file from this board: every player, best first.
LeagueFile StandingsFile(const Standings& standings, const LeagueConfig& config);

/// The best `count` players: points, then the later last play, then board
/// and name.
std::vector<LeagueRecord> Ranked(const Standings& standings, size_t count);

}  // namespace vistrels
