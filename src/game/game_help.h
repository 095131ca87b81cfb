// ShowGameHelp: the game's three help pages.
#pragma once
#include "door/door.h"

namespace vistrels {

/// The three boxed help pages, a key after each, then a cleared screen.
void ShowGameHelp(Door& door);

}  // namespace vistrels
