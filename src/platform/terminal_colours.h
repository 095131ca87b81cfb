// PC attributes turned into terminal colour pairs for 8, 16 or 256 colours.
#pragma once
#include <cstdint>

namespace vistrels {

/// How many colours the sysop's terminal shows.
enum class ColourDepth { kNone, k8, k16 };

/// How one PC attribute is shown: terminal colour numbers (ANSI order:
/// 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
/// 8-15 their bright forms), bold for a bright colour the terminal cannot
/// show, and blink.
struct CellStyle {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const CellStyle&) const = default;
};

/// The style of a PC attribute (bits 0-3 foreground, 4-6 background,
/// 7 blink). With 16 colours bright foregrounds are colours 8-15; with 8 (or
/// none) they are bold.
CellStyle StyleForAttribute(uint8_t attribute, ColourDepth depth);

/// The terminal colour number of a PC colour 0-15 (PC 1 blue is ANSI 4).
int TerminalColour(int pc_colour);

}  // namespace vistrels
