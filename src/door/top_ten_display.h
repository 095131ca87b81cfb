// ShowTopTen: the top-ten bulletin shown to the caller, page by page; the
// caller's score put on the list.
#pragma once
#include "door/door.h"

namespace vistrels {

/// Whether the caller is asked before the list is shown.
enum class TopTenAsk { kAskFirst, kShowAtOnce };

/// Shows the plain top-ten bulletin of the caller's board, or with
/// --top-ten=all every board's list together, each caller's board's tag
/// beside the name; a bulletin that cannot be read throws RuntimeError.
void ShowTopTen(Door& door, TopTenAsk ask);

/// Puts the caller's score on the top ten (and its bulletins); a damaged list
/// set aside is logged for the sysop. Throws RuntimeError.
void PutCallerOnTopTen(Door& door, int32_t score);

}  // namespace vistrels
