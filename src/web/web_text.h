// Text made safe for the pages (HTML escaping is the bulletin's HtmlEscaped):
// JSON strings, CP437 as UTF-8, and the caller's name masked where the
// setting hides it.
#pragma once
#include <string>
#include <string_view>

#include "bulletin/pc_text.h"

namespace vistrels {

/// A JSON string literal, quotes included: " and \ escaped, control
/// characters as \u00XX, and < as \u003c so that no "</script>" can form.
std::string JsonString(std::string_view utf8);

/// CP437 bytes as the PC shows them, in UTF-8: every code a glyph (0 and
/// 255 blanks, 1-31 and 127 the PC's pictures).
std::string Cp437Glyphs(std::string_view cp437);

/// The text with every occurrence of `name` (compared in the PC's upper
/// case) replaced by as many '*'; a blank name masks nothing.
std::string MaskName(std::string_view cp437, std::string_view name);

}  // namespace vistrels
