// Board spaces found under boards/ and entered one at a time.
#include "board_spaces.h"

#include <algorithm>
#include <optional>

#include "scores_command_line.h"

namespace vistrels {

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
  std::vector<BoardSpace> spaces;
  std::error_code none;
  for (const fs::directory_entry& entry : fs::directory_iterator(kBoardsDirectory, none)) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory() && IsBoardTag(name)) spaces.push_back({name, entry.path()});
  }
  std::sort(spaces.begin(), spaces.end(),
            [](const BoardSpace& a, const BoardSpace& b) { return a.tag < b.tag; });
  spaces.insert(spaces.begin(), {"", "."});
  return spaces;
}

InsideSpace::InsideSpace(const BoardSpace& space) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(space.directory);
}

InsideSpace::~InsideSpace() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace vistrels
