// ShowTopTen: the top-ten bulletin shown to the caller, page by page.
#pragma once
#include <string_view>

#include "display/door_state.h"

namespace vistrels {

/// Shows the plain top-ten bulletin; "Y" asks first.
void ShowTopTen(Door& door, std::string_view ask);

}  // namespace vistrels
