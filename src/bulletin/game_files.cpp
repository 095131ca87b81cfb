// The paths of one set of game files, made from a board's tag in one place.
#include "bulletin/game_files.h"

#include "files/board_space.h"
#include "platform/text.h"

namespace vistrels {

std::string TopTenDataName(std::string_view base_name) { return Trim(base_name) + ".BUL"; }

std::string GameFiles::Bulletin(std::string_view named) const {
  bool has_directory = named.find_first_of("/\\:") != std::string_view::npos;
  return has_directory ? std::string(named) : directory + std::string(named);
}

GameFiles GameFilesFor(std::string_view board_tag, std::string_view base_name) {
  GameFiles files;
  files.directory = BoardDirectory(board_tag);
  files.board_tag = files.directory.empty() ? "" : *BoardTag(board_tag);
  files.base_name = std::string(base_name);
  files.score_file = files.directory + std::string(kScoreFileName);
  files.top_ten_data = files.directory + TopTenDataName(base_name);
  files.top_ten_pending = files.top_ten_data + ".pending";
  return files;
}

}  // namespace vistrels
