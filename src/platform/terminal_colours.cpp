// PC attributes turned into terminal colour pairs for 8, 16 or 256 colours.
#include "platform/terminal_colours.h"

namespace vistrels {

int TerminalColour(int pc_colour) {
  // The PC orders blue-green-red, the terminal red-green-blue.
  static constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOfPc[pc_colour & 7] + (pc_colour & 8);
}

CellStyle StyleForAttribute(uint8_t attribute, ColourDepth depth) {
  int foreground = attribute & 15;
  bool bright = foreground >= 8;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  style.background = TerminalColour((attribute >> 4) & 7);
  if (depth == ColourDepth::k16) {
    style.foreground = TerminalColour(foreground);
  } else {
    style.foreground = TerminalColour(foreground & 7);
    style.bold = bright;
  }
  return style;
}

}  // namespace vistrels
