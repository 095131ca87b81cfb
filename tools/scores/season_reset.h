// A new season: the score file and the top ten begin empty, the old season's
// top ten goes into the hall of fame and its score file is kept beside the
// new one, all under the score file's lock, as the doors' own writes are.
#pragma once
#include <string>

#include "bulletin/top_ten.h"
#include "bulletin/hall_of_fame.h"
#include "platform/clock.h"

namespace vistrels {

/// The name the old season's score file is kept under: "wexlan.usr.season<N>".
std::string SeasonArchiveName(int64_t season);

/// The hall of fame in the current directory cannot be read as one: the
/// reset refuses to write over it.
struct DamagedHallOfFame {};

/// The seasons of the hall of fame in the current directory; none when there
/// is no file. Throws DamagedHallOfFame or RuntimeError.
std::vector<Season> ReadHallOfFame();

/// Ends the season of the current directory's files (the game directory or a
/// board space): under the score file's lock (a write a killed door left
/// half done finished first) and then the top ten's, in the doors' order,
/// everything is made ready, then put in place: the old score file kept as
/// SeasonArchiveName (the file itself, a second name; the next free number
/// when a reset cut short left one), the hall of fame with the season added,
/// the empty top ten and its bulletins, the empty score file last. A door that waited for
/// the lock meanwhile finds the new file; one that read its record from the
/// old file before gets its record again from the new one (ScoreFile).
/// The season began on the day the last one ended (the first: on the day
/// the score file was made) and ends today. Returns the season archived.
/// Throws DamagedHallOfFame or RuntimeError; nothing is changed then.
Season ResetSeason(const TopTenOwner& owner, const Clock& clock);

}  // namespace vistrels
