// The listings of the scores tool in text and JSON.
#include "score_listing.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "bulletin/pc_text.h"
#include "hall_text.h"

namespace vistrels {
namespace {

using Json = nlohmann::ordered_json;

// Builds the strings printed for players and past seasons, as aligned text or as JSON. Players
// come already ranked, so a row's place is just its index plus one. HallJson and HallListing leave
// the season layout to FormatHallOfFame and HallText and add the board level around it.
constexpr size_t kNameWidth = 25;

std::string BoardLabel(const std::string& board) { return board.empty() ? "(own)" : board; }

}  // namespace

std::string PlayersText(const std::vector<RankedScore>& players, bool board_column) {
  std::string text;
  char number[32];
  for (size_t i = 0; i < players.size(); ++i) {
    std::snprintf(number, sizeof number, "%7zu. ", i + 1);
    text += number;
    // Padding to 9 leaves a blank after an 8-character tag.
    if (board_column) text += PadPc(BoardLabel(players[i].board), 9);
    // Padded before the conversion, because one PC character can become several bytes in UTF-8.
    text += PcGlyphsToUtf8(PadPc(players[i].name, kNameWidth));
    std::snprintf(number, sizeof number, " %11d\n", static_cast<int>(players[i].points));
    text += number;
  }
  return text;
}

std::string PlayersJson(const std::vector<RankedScore>& players, bool board_column) {
  Json list = Json::array();
  for (size_t i = 0; i < players.size(); ++i) {
    Json player = {{"place", i + 1}};
    // The game directory's own board stays an empty string here, not "(own)" as in the text.
    if (board_column) player["board"] = players[i].board;
    player["name"] = PcGlyphsToUtf8(players[i].name);
    player["points"] = players[i].points;
    list.push_back(std::move(player));
  }
  return Json{{"version", 1}, {"players", std::move(list)}}.dump(2) + "\n";
}

std::string HallJson(const std::vector<BoardHall>& halls, bool all_boards) {
  // Without all_boards the caller must pass one hall; at(0) throws on an empty list.
  if (!all_boards) return FormatHallOfFame(halls.at(0).seasons);
  Json boards = Json::array();
  // Formatting and parsing again reuses the season layout; just the seasons array is kept, as the
  // version stands once at the top.
  for (const BoardHall& hall : halls)
    boards.push_back({{"board", hall.board},
                      {"seasons", Json::parse(FormatHallOfFame(hall.seasons)).at("seasons")}});
  return Json{{"version", 1}, {"boards", std::move(boards)}}.dump(2, ' ', false,
                                                                  Json::error_handler_t::replace) +
         "\n";
}

std::string HallListing(const std::vector<BoardHall>& halls, bool all_boards) {
  std::string text;
  for (const BoardHall& hall : halls) {
    if (all_boards) text += "Board " + BoardLabel(hall.board) + "\n";
    text += HallText(hall.seasons);
  }
  return text;
}

}  // namespace vistrels
