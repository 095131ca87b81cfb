// The score file read for the scores tool: every record best first, and the
// top ten as the door's list holds it, from a scan that keeps only ten.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bulletin/game_files.h"

namespace vistrels {

/// One caller of a score file: the name (in the PC character set), the
/// points, and the tag of the board whose file holds it ("" for the game
/// directory's own).
struct RankedScore {
  std::string name;
  int32_t points = 0;
  std::string board;
  bool operator==(const RankedScore&) const = default;
};

/// The best `most` records of the score file in the current directory under
/// their stored names (trailing blanks removed), best first, equal points in
/// file order; none when there is no score file. Read under the file's lock.
/// Throws RuntimeError.
std::vector<RankedScore> RankedScores(size_t most);

/// The top ten of the score file (by default the one in the current
/// directory): the best callers with more than 0 points, one place for a name
/// whatever its letter case (its best score), equal points in file order, each
/// under the name the door's list gives it (ProperName). Throws RuntimeError.
std::vector<RankedScore> TopTenOfScores(std::string_view score_file = kScoreFileName);

/// The best `most` of entries gathered from several lists, each best first:
/// equal points keep the order they were given in.
std::vector<RankedScore> BestOf(std::vector<RankedScore> entries, size_t most);

}  // namespace vistrels
