// Board spaces found under boards/ and entered one at a time.
#include "board_spaces.h"

#include <optional>

#include "files/board_space.h"

namespace vistrels {

// Picks the directories a command works on, then lets InsideSpace step into one and back out; the
// board paths are relative, so a space must be entered from the game directory.
std::optional<std::vector<BoardSpace>> SelectBoards(const std::string& tag, bool all_boards,
                                                    std::string& missing) {
  namespace fs = std::filesystem;
  if (!all_boards && tag.empty()) return std::vector<BoardSpace>{{"", "."}};
  if (!all_boards) {
    fs::path directory = fs::path(kBoardsDirectory) / tag;
    if (fs::is_directory(directory)) return std::vector<BoardSpace>{{tag, directory}};
    missing = directory.string();
    return std::nullopt;
  }
  std::vector<BoardSpace> spaces{{"", "."}};
  for (const std::string& board : BoardTags())
    spaces.push_back({board, fs::path(kBoardsDirectory) / board});
  return spaces;
}

InsideSpace::InsideSpace(const BoardSpace& space) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(space.directory);
}

InsideSpace::~InsideSpace() {
  // A destructor that throws ends the program, so the error_code overload is used and a failed
  // return is dropped.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace vistrels
