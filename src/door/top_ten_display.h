// ShowTopTen: the top-ten bulletin shown to the caller, page by page.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Whether the caller is asked before the list is shown.
enum class TopTenAsk { kAskFirst, kShowAtOnce };

/// Shows the plain top-ten bulletin; one that cannot be read throws
/// RuntimeError.
void ShowTopTen(Door& door, TopTenAsk ask);

}  // namespace vistrels
