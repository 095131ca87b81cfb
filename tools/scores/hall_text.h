// The hall of fame's seasons as text for a terminal.
#pragma once
#include <string>
#include <vector>

#include "bulletin/hall_of_fame.h"

namespace vistrels {

/// The seasons as text for a terminal: each season's line, then its places.
/// No byte of a name acts as a terminal control.
std::string HallText(const std::vector<Season>& seasons);

}  // namespace vistrels
