// Text made safe for the pages (HTML escaping and CP437 as UTF-8 are the
// bulletin's): JSON strings, and the caller's name masked where the setting
// hides it.
#pragma once
#include <string>
#include <string_view>

#include "bulletin/pc_text.h"

namespace vistrels {

/// A JSON string literal, quotes included: " and \ escaped, control
/// characters as \u00XX, and < as \u003c so that no "</script>" can form.
std::string JsonString(std::string_view utf8);

/// The text with every occurrence of `name` (compared in the PC's upper
/// case) replaced by as many '*'; a blank name masks nothing.
std::string MaskName(std::string_view cp437, std::string_view name);

}  // namespace vistrels
