// The top-ten bulletins: the plain and the colour one, the colour one's name,
// and the rewrite of the data file with both.
#pragma once
#include <string>
#include <string_view>

#include "bulletin/game_files.h"
#include "bulletin/top_ten_data.h"
#include "platform/clock.h"

namespace vistrels {

/// The colour bulletin's path made from the plain one: "G" goes at the end of
/// the file name's stem, in place of its eighth character when the stem is
/// eight long (BULLETIN.BLT -> BULLETIG.BLT, TOPTEN -> TOPTENG,
/// C:\BBS\Wexlan.BLT -> C:\BBS\WexlanG.BLT). Both "\" and "/" end a directory.
std::string ColourBulletinPath(std::string_view plain_path);

/// The plain bulletin: heading, date line, rules and ten places with the
/// scores in columns 57-66. A name too long to keep its score in place is cut.
std::string PlainBulletin(std::string_view door_title, const LocalTime& when,
                          const TopTenList& list);

/// The same fourteen lines with ANSI colours and cursor moves; the scores
/// stand in columns 61-70.
std::string ColourBulletin(std::string_view door_title, const LocalTime& when,
                           const TopTenList& list);

/// Rewrites the plain bulletin (the list's, in the files' directory), the
/// data file and the colour bulletin, each through a temporary file renamed
/// into place; a failure before the first is in place leaves all three as
/// they were. Throws RuntimeError.
void WriteBulletin(std::string_view door_title, const Clock& clock, const GameFiles& files,
                   const TopTenList& list);

}  // namespace vistrels
