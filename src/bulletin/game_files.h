// Where a call's game files are: the game directory's own score file, top-ten
// data and bulletins, or a member board's set of the same in its space; the
// one value every reader and writer of them is given.
#pragma once
#include <string>
#include <string_view>

namespace vistrels {

/// The score file's name, in the game directory or a board's space.
inline constexpr std::string_view kScoreFileName = "wexlan.usr";

/// The top-ten data file: the door base name without outer blanks + ".BUL".
std::string TopTenDataName(std::string_view base_name);

/// One set of game files. Every path is relative to the game directory, and
/// the same as it always was when there is no tag.
struct GameFiles {
  /// "" for the board the door runs on, else the member board's tag.
  std::string board_tag;
  /// "" or "boards/<TAG>/": what every path below begins with.
  std::string directory;
  /// The door's base name ("Wexlan"), which names the top-ten files.
  std::string base_name;
  std::string score_file;
  std::string top_ten_data;
  /// The note beside the top-ten data of an update a kill cut off.
  std::string top_ten_pending;

  /// A bulletin as the top-ten data file names it: a bare file name is in
  /// this set's directory, a name with a directory (or drive) as it is.
  std::string Bulletin(std::string_view named) const;
};

/// The files of the board with this tag ("" for the door's own). The tag is
/// checked again here: a bad one throws RuntimeError (a bad file name).
GameFiles GameFilesFor(std::string_view board_tag, std::string_view base_name);

}  // namespace vistrels
