// What list, top and hall print: text for a terminal or JSON
// (docs/scores-json.md), a board column when several boards are shown.
#pragma once
#include <string>
#include <vector>

#include "game/score_ranking.h"
#include "bulletin/hall_of_fame.h"

namespace vistrels {

/// The players, best first, numbered from 1.
std::string PlayersText(const std::vector<RankedScore>& players, bool board_column);
std::string PlayersJson(const std::vector<RankedScore>& players, bool board_column);

/// One board's past seasons.
struct BoardHall {
  std::string board;
  std::vector<Season> seasons;
};

/// The hall of fame: one board's document as the file has it, or each
/// board's seasons under its tag.
std::string HallJson(const std::vector<BoardHall>& halls, bool all_boards);
std::string HallListing(const std::vector<BoardHall>& halls, bool all_boards);

}  // namespace vistrels
