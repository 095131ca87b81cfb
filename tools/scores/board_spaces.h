// The boards a command works on: the game directory's own files, one member
// board's space boards/<TAG>/, or every one; each worked on from inside it,
// where its files have the names the door gives them.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vistrels {

/// A board's files: tag "" and "." for the game directory's own.
struct BoardSpace {
  std::string tag;
  std::filesystem::path directory;
};

/// The board of --board (tag "" for none), or with all_boards the game
/// directory's own and every boards/<TAG>/ space (tags sorted). A space not
/// there is an error: nullopt, with `missing` naming it.
std::optional<std::vector<BoardSpace>> SelectBoards(const std::string& tag, bool all_boards,
                                                    std::string& missing);

/// The current directory moved into a board's space for the object's life.
class InsideSpace {
 public:
  explicit InsideSpace(const BoardSpace& space);
  ~InsideSpace();
  InsideSpace(const InsideSpace&) = delete;
  InsideSpace& operator=(const InsideSpace&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace vistrels
