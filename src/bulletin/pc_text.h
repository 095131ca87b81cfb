// Names and texts of the PC character set made safe for what shows them: a
// name is data, so no byte of it may act as markup or a terminal control.
#pragma once
#include <string>
#include <string_view>

namespace vistrels {

/// UTF-8 of the PC glyphs (control codes become their PC pictures, so none
/// reaches a terminal or a parser as a control).
std::string PcGlyphsToUtf8(std::string_view pc_text);

/// The text for an ANSI screen in the PC character set: every control code
/// (0-31 and 127, ESC among them) shown as "?".
std::string PcForAnsi(std::string_view pc_text);

/// UTF-8 text with the five characters of HTML markup as references.
std::string HtmlEscaped(std::string_view utf8_text);

/// UTF-8 text for a terminal: every control (C0, DEL and C1) as "?", and
/// every byte that is not UTF-8 as well.
std::string Utf8ForTerminal(std::string_view utf8_text);

/// UTF-8 text padded with blanks to `width` characters.
std::string PadUtf8(std::string utf8_text, size_t width);

/// The text padded with blanks to `width` glyphs (PC text: one byte each).
std::string PadPc(std::string_view pc_text, size_t width);

}  // namespace vistrels
