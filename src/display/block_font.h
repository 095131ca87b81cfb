// Our own 8 x 8 font of the printable characters, drawn as block letters on
// the title screens.
#pragma once
#include <array>
#include <cstdint>

namespace vistrels {

/// One 8 x 8 glyph: eight rows, top first; the most significant bit of a
/// row is its leftmost pixel.
using Glyph = std::array<uint8_t, 8>;

/// The block-letter font of the error screen, our own drawing for the
/// printable characters 32-126; every other character is blank.
const Glyph& BlockGlyph(uint8_t character);

}  // namespace vistrels
