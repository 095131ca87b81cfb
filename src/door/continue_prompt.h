// The door's continue prompt on row 23, drawn and cleared, shared by
// PressEnter and the input loop's pause after a chat or shell.
#pragma once
#include <cstdint>

#include "door/door.h"

namespace vistrels {

/// Where the output stood before the continue prompt, to go back to after it.
struct PromptPosition {
  int16_t row = 1, column = 1;
};

/// Draws the prompt; the key that ends it ends the input without a new line.
PromptPosition ShowContinuePrompt(Door& door);

/// Clears the prompt's row and puts the output back where it stood (ANSI).
void ClearContinuePrompt(Door& door, PromptPosition before);

}  // namespace vistrels
