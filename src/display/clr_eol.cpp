// ClrEol: the rest of the line cleared on both screens, with or without ANSI.
#include "display/display.h"
#include "display/screen_helpers.h"

namespace vistrels {

// Erases from a position to the end of its line on the local console and, unless the call is
// local, for the caller, where an empty Display first sets the position. Rows outside 1-23 or
// columns outside 1-80 do nothing.
void ClrEol(Output& out, int row, int column, int background) {
  if (row < 1 || row > 23 || column < 1 || column > 80) return;
  const std::string clear = ColourPrefix(out, 15, background) + out.display.escape + "[0K";
  if (out.live.local_display) {
    out.screen.MoveCursor(row, column);
    out.console.Write(clear + out.display.line_end);
  }
  if (!out.caller.local_flag) {
    Display(out, std::string_view{},
            DisplayOptions{.fg = 0, .bg = 0, .row = row, .column = column});
    out.SendToCaller(clear);
  }
  Display(out, std::string_view{},
          DisplayOptions{.fg = 0, .bg = 0, .row = out.display.row, .column = out.display.column});
  out.screen.MoveCursor(out.display.row, out.display.column);
}

}  // namespace vistrels
