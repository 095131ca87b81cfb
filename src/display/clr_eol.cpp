// ClrEol: the rest of the line cleared on both screens, with or without ANSI.
#include "display/display.h"
#include "display/screen_helpers.h"

namespace vistrels {

void ClrEol(Door& door, int row, int column, int background) {
  if (row < 1 || row > 23 || column < 1 || column > 80) return;
  const std::string clear = ColourPrefix(door, 15, background) + door.display.escape + "[0K";
  if (door.caller.display_flag) {
    door.screen().MoveCursor(row, column);
    door.console.Write(clear + door.display.line_end);
  }
  if (!door.caller.local_flag) {
    Display(door, std::string_view{},
            DisplayOptions{.fg = 0, .bg = 0, .row = row, .column = column});
    door.SendToCaller(clear);
  }
  Display(door, std::string_view{},
          DisplayOptions{.fg = 0, .bg = 0, .row = door.display.row, .column = door.display.column});
  door.screen().MoveCursor(door.display.row, door.display.column);
}

}  // namespace vistrels
