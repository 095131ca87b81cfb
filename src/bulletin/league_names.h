// The league's files in the game directory, known to both the door (its
// league page) and vistrels-league, which writes them.
#pragma once
#include <string_view>

namespace vistrels {

/// Present when the board is in a league: the door then offers the league page.
inline constexpr std::string_view kLeagueConfigName = "league.cfg";
/// The league top ten as the plain bulletin (the colour one is LEAGUEG.BLT).
inline constexpr std::string_view kLeagueBulletinName = "LEAGUE.BLT";

}  // namespace vistrels
