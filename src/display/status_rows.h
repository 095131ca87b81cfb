// Row writing on the local screen and the number formats the status line
// and its help page use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "display/output.h"

namespace vistrels {

inline constexpr uint8_t kStatusAttribute = 0x70;     // black on light grey
inline constexpr uint8_t kNodeAttribute = 0x4E;       // yellow on red
inline constexpr uint8_t kSysopFlagAttribute = 0xF0;  // blinking black on light grey

/// Writes text on the local screen from (row, column) in the attribute, every
/// byte a glyph; cells beyond column 80 are dropped. Returns the column after
/// the text (which may lie beyond the screen).
int WriteStatusText(PcScreen& screen, int row, int column, std::string_view text,
                    uint8_t attribute);

/// A number in a print format of "#" digit positions, right-aligned; a ","
/// asks for thousands separators. A number too wide for its field is shown
/// whole after a "%".
std::string PrintUsing(int64_t value, std::string_view format);

/// Opens rows 24 and 25 for drawing: window 1-25, cursor hidden, both rows
/// blank in black on light grey.
void BeginStatusRows(Output& out);
/// The node number in yellow on red at row 24, column 1 (two columns for one
/// digit); returns the column after it.
int DrawNodeNumber(Output& out);
/// Window back to rows 1-23, white on black, cursor shown at the current
/// row and column.
void EndStatusRows(Output& out);

/// The key-help page of the status line.
void DrawStatusHelp(Output& out);

}  // namespace vistrels
