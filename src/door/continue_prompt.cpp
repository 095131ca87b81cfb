// The door's continue prompt on row 23: drawn, and cleared again after the
// key that ends it.
#include "door/continue_prompt.h"

#include <string>

#include "display/display.h"
#include "display/screen_helpers.h"

namespace vistrels {

PromptPosition ShowContinuePrompt(Door& door, const PromptText& text) {
  DisplayState& display = door.out.display;
  if (display.row == 23) {
    NewLines(door.out, 1);
  } else {
    ClrEol(door.out, 23, 1, 0);
  }
  // Taken after any new line given on row 23 and before the prompt is drawn, so
  // ClearContinuePrompt returns below that step.
  PromptPosition before{display.row, display.column};
  if (door.live.ansi) {
    Display(door.out, text.ansi,
            {.fg = 12, .row = 23, .column = 1, .centre = true, .markup = true});
  } else {
    if (display.row < 23) NewLines(door.out, 1);
    // Blanks stand in for centring: by default 27 of them put the 27-character text in columns 28
    // to 54.
    Display(door.out,
            std::string(static_cast<size_t>(text.plain_indent), ' ') + std::string(text.plain),
            {.newline = true});
  }
  door.input.no_newline = true;
  return before;
}

void ClearContinuePrompt(Door& door, PromptPosition before) {
  // Without ANSI the prompt stays as ordinary output, and the saved position goes unused.
  if (!door.live.ansi) return;
  ClrEol(door.out, 23, 1, 0);
  door.out.display.row = before.row;
  door.out.display.column = before.column;
}

}  // namespace vistrels
