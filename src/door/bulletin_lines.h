// A top-ten bulletin's lines drawn in the list's colours, for the board's
// top ten and the league page alike.
#pragma once
#include <string>

#include "door/door.h"

namespace vistrels {

/// Draws the bulletin's fourteen lines; one with fewer lines throws
/// RuntimeError after its last.
void DrawBulletinLines(Door& door, const std::string& bytes);

}  // namespace vistrels
