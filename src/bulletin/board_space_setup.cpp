// A board's space on its first call: the directory, then its files made
// empty with the game directory's files' modes before anything fills them.
#include "bulletin/board_space_setup.h"

#include "bulletin/bulletin_files.h"
#include "bulletin/top_ten_data.h"
#include "files/board_space.h"
#include "platform/text.h"

namespace vistrels {

void MakeBoardSpace(const GameFiles& files) {
  if (!MakeBoardDirectory(files.board_tag)) return;
  GameFiles home = GameFilesFor("", files.base_name);
  std::string bulletin = FreshBulletinName(Trim(files.base_name));
  CreateEmptyLike(files.score_file, home.score_file);
  CreateEmptyLike(files.top_ten_data, home.top_ten_data);
  CreateEmptyLike(files.Bulletin(bulletin), bulletin);
  CreateEmptyLike(ColourBulletinPath(files.Bulletin(bulletin)), ColourBulletinPath(bulletin));
}

}  // namespace vistrels
