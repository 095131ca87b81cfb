#pragma once
// The lean output stage's choices of bytes for a cursor move and a colour change.
#include <string>

#include "terminal/caller_screen.h"

namespace vistrels {

/// The shortest bytes that bring the shown cursor to `to` (known): an
/// absolute position, or relative moves, CR, line feeds and backspaces, or
/// known cells drawn again, whichever is shortest.
std::string ShortestMove(const CallerScreen& shown, const CallerCursor& to);

/// The shortest SGR sequence that makes `shown` show like `wanted` (which is
/// known): all four values for a character, the background alone for a
/// blank. Uses only the parameters every ANSI-BBS terminal takes (0, 1, 5,
/// 30-37, 40-47); updates `shown`.
std::string ShortestColours(CallerAttribute& shown, const CallerAttribute& wanted, bool blank);

}  // namespace vistrels
