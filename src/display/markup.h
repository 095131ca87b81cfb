// Colour codes in texts ("%@", "*^", ...) turned into ANSI colour prefixes
// or stripped; the colour prefix and the blink rule.
#pragma once
#include <string>
#include <string_view>

#include "display/output.h"

namespace vistrels {

/// True for the seven colour-code marker characters.
bool IsMarker(char c);
/// The colour a marker selects (9-15).
int MarkerColour(char marker);

/// The ANSI foreground part (ESC and six characters) and background part.
struct AnsiColour {
  std::string foreground, background;
};
AnsiColour BuildAnsiColour(const Output& out, int foreground, int background);
/// Both parts together: the ten-character colour prefix.
std::string ColourPrefix(const Output& out, int foreground, int background);

/// Removes prefixed marker combinations ("%*@", "*^", ...) from start (1-based) on.
std::string StripMarkupPrefixes(std::string text, size_t start);

/// The blink rule for a string that starts with the colour prefix of
/// (colour, background): it gains ESC[5 blinking, bright colours keep their
/// intensity through a second prefix.
std::string ApplyBlink(const Output& out, std::string s, int colour, int background);

/// The colour-code pairs of the coloured copy turned into colour prefixes and
/// their markers removed from the plain copy.
struct MarkedCopies {
  std::string coloured;
  std::string plain;
};
MarkedCopies ProcessMarkup(const Output& out, MarkedCopies copies, int foreground, int background,
                           bool blink);

}  // namespace vistrels
