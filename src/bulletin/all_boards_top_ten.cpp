// All the boards' top tens read without a lock (each data file is replaced
// whole by a rename) and merged into one list for the caller's screen.
#include "bulletin/all_boards_top_ten.h"

#include <algorithm>

#include "bulletin/game_files.h"
#include "files/board_space.h"
#include "files/files.h"

namespace vistrels {
namespace {

// Reads the top-ten data of the game directory and of each tagged board, then ranks all their
// places together and keeps the first ten. ReadBoardLists puts the home list first, and
// MergeBoardLists keeps the lists' order for equal scores. Names get their tags while the places
// are gathered, before the sort.
constexpr std::string_view kEmptyPlace = "NO NAME";

struct Place {
  int32_t score;
  std::string name;
};

// Both halves must hold: a named caller with 0 points still counts, and so does "NO NAME" with 5.
bool IsEmptyPlace(const TopTenList& list, size_t index) {
  return list.scores[index] == 0 && (list.names[index].empty() || list.names[index] == kEmptyPlace);
}

void ReadList(const GameFiles& files, std::vector<BoardList>& lists) {
  if (!FileExists(files.top_ten_data)) return;
  std::string bytes = FileReader(files.top_ten_data).ReadAt(0, kLongestTopTenData + 1);
  if (ReadableTopTen(bytes)) lists.push_back({files.board_tag, ParseTopTen(bytes)});
}

}  // namespace

std::string TaggedName(std::string_view name, std::string_view board_tag) {
  if (board_tag.empty()) return std::string(name);
  // A 40-character name loses 8 and "Ann" gains 29 blanks, so the tags line up in one column.
  std::string shown(name.substr(0, kTaggedNameWidth));
  shown.resize(kTaggedNameWidth, ' ');
  return shown + " " + std::string(board_tag);
}

TopTenList MergeBoardLists(const std::vector<BoardList>& lists) {
  std::vector<Place> places;
  for (const BoardList& board : lists)
    for (size_t i = 0; i < kTopTenPlaces; ++i)
      if (!IsEmptyPlace(board.list, i))
        places.push_back({board.list.scores[i], TaggedName(board.list.names[i], board.board_tag)});
  std::stable_sort(places.begin(), places.end(),
                   [](const Place& a, const Place& b) { return a.score > b.score; });
  TopTenList merged;
  for (size_t i = 0; i < kTopTenPlaces; ++i) {
    // With three places in all, indices 3 to 9 become empty ones, in the form IsEmptyPlace passes
    // over.
    bool filled = i < places.size();
    merged.scores[i] = filled ? places[i].score : 0;
    merged.names[i] = filled ? places[i].name : std::string(kEmptyPlace);
  }
  return merged;
}

std::vector<BoardList> ReadBoardLists(std::string_view base_name) {
  std::vector<BoardList> lists;
  ReadList(GameFilesFor("", base_name), lists);
  for (const std::string& tag : BoardTags()) ReadList(GameFilesFor(tag, base_name), lists);
  return lists;
}

}  // namespace vistrels
