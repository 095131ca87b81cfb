// The league page: on a board in a league, the top-ten screen offers the
// league's standings (LEAGUE.BLT, written by vistrels-league) as a second page.
#pragma once
#include "door/door.h"

namespace vistrels {

/// True when the game directory holds a league configuration.
bool LeagueConfigured();

/// In place of the continue prompt under the board's top ten: L shows the
/// league page, any other key goes on.
void OfferLeaguePage(Door& door);

}  // namespace vistrels
