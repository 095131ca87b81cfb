// The drawing helpers of box.cpp, clr_eol.cpp and local_screen.cpp, shared
// by the door and the game.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/output.h"

namespace vistrels {

struct BoxOptions {
  int top = 1, left = 1, bottom = 1, right = 1;
  int style = 1;
  int frame_fg = 15, frame_bg = 0;
  int fill_fg = 0, fill_bg = 0;
  int fill_char = 32;
  bool shadow = false;
  int title_fg = 15, title_bg = 0;
};

/// A framed box on both screens, titled when the title fits; returns the
/// title drawn (empty for one too long for the box).
std::string BoxIt(Output& out, const BoxOptions& box, std::string_view title = {});

/// Clears from (row, column) to the end of the line on both screens.
void ClrEol(Output& out, int row, int column, int background);

/// The local screen's 2000 cells, row by row: character in the low byte,
/// attribute in the high byte.
using SavedScreen = std::array<uint16_t, 2000>;
SavedScreen SaveScreen(const Output& out);
/// The same for any PcScreen (the caller's view, for one).
SavedScreen SaveCells(const PcScreen& screen);

/// Block letters of the 8x8 font on the local screen only.
void DrawBigText(Output& out, std::string_view text, std::string_view fill, int row, int column,
                 uint8_t attribute);

/// A 1-based place on the screen.
struct ScreenPosition {
  int row, column;
};

/// Blanks the local cell before the cursor; returns its 1-based position.
ScreenPosition LocalBackspace(Output& out);

/// A PC text colour: foreground 0-31 (16-31 blink), background 0-7.
struct TextColour {
  int foreground, background;
};
uint8_t MakeAttribute(int foreground, int background);
TextColour SplitAttribute(uint8_t attribute);

}  // namespace vistrels
