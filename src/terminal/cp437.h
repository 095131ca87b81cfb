// The PC character set (CP437): its glyphs in Unicode, its accented letters
// and their capitals.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

/// The glyph the PC shows for a CP437 code, as Unicode: 0 and 255 are
/// blanks, 1-31 the PC's pictures (smileys, card suits, arrows 24-27), 127
/// the house, 128-255 accented letters, box drawing, blocks and symbols.
char32_t Cp437ToUnicode(uint8_t code);

/// True for the PC's accented Latin letters (128-154, 160-165) and ß (225),
/// the letters a name may hold beyond A-Z.
bool IsCp437Letter(int code);

/// Upper-cases a to z and the accented small letters of the PC character set
/// that have a capital in it (é -> É, ü -> Ü, ñ -> Ñ, ...); other bytes stay.
std::string UpperCasePc(std::string_view text);

/// Appends a glyph of the Basic Multilingual Plane (every CP437 glyph lies in
/// it) to out as UTF-8.
void AppendUtf8(std::string& out, char32_t glyph);

/// The CP437 code showing this glyph, or nullopt when the PC has none.
/// Plain ASCII maps to itself.
std::optional<uint8_t> UnicodeToCp437(char32_t glyph);

}  // namespace vistrels
