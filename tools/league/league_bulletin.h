// The league top ten as the door's bulletins draw a top ten (LEAGUE.BLT and
// LEAGUEG.BLT), each name with its board's tag, and as lines for a terminal.
#pragma once
#include <string>
#include <string_view>

#include "bulletin/top_ten_data.h"
#include "platform/clock.h"
#include "standings.h"

namespace vistrels {

/// The bulletins' heading title: "Vistrels <league> League".
std::string LeagueTitle(std::string_view league);

/// The ten best as a top-ten list: "John Smith [ALPHA]", places left empty
/// as the door's fresh list has them.
TopTenList LeagueTopTen(const Standings& standings);

/// The top ten as text lines for standard output.
std::string StandingsText(std::string_view league, const Standings& standings);

/// Rewrites both bulletins in the current directory, dated by the clock;
/// both are made ready before either is put in place. Throws RuntimeError.
void WriteLeagueBulletins(std::string_view league, const Clock& clock, const Standings& standings);

}  // namespace vistrels
