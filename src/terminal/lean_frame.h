#pragma once
// The lean output stage's drawing of a screen: the bytes that turn what the
// caller's terminal shows into what the door drew, cell by cell.
#include <string>

#include "terminal/caller_screen.h"

namespace vistrels {

/// Draws every known cell of `wanted` that does not look like the one
/// `shown` has, row by row (the row of wanted's cursor last), with the
/// shortest moves and colour changes; a
/// row's end that is all blank in one background is cleared with ESC[K when
/// that is shorter, and where the row past the 80th column (on a wider
/// terminal) must show another background, it is cleared to that one. `shown` becomes what the
/// terminal shows afterwards: its cells like `wanted`'s, its cursor where the last drawing left it
/// (unknown after a draw into the last column), its colours the last ones sent.
std::string DrawDifference(CallerScreen& shown, const CallerScreen& wanted);

}  // namespace vistrels
