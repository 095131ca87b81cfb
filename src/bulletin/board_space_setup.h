// A member board's space made on its first call, its files given the modes
// of the game directory's own.
#pragma once
#include "bulletin/game_files.h"

namespace vistrels {

/// A board's space on its first call: its directory made, and its score
/// file, top-ten data and a fresh list's bulletins made empty with the modes
/// of the game directory's own (where those are there), so that every later
/// write keeps them. Nothing without a tag or once the space is there.
/// Throws RuntimeError.
void MakeBoardSpace(const GameFiles& files);

}  // namespace vistrels
