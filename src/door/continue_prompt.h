// The door's continue prompt on row 23, drawn and cleared, shared by
// PressEnter and the input loop's pause after a chat or shell.
#pragma once
#include <cstdint>
#include <string_view>

#include "door/door.h"

namespace vistrels {

/// Where the output stood before the continue prompt, to go back to after it.
struct PromptPosition {
  int16_t row = 1, column = 1;
};

/// A prompt's words: with colour markup for ANSI, and plain after blanks.
struct PromptText {
  std::string_view ansi;
  std::string_view plain;
  int plain_indent;
};

/// The continue prompt's own words.
inline constexpr PromptText kContinueText{" Press (%}ENTER}) to Continue ",
                                          " Press (ENTER) to Continue ", 27};

/// Draws the prompt; the key that ends it ends the input without a new line.
PromptPosition ShowContinuePrompt(Door& door, const PromptText& text = kContinueText);

/// Clears the prompt's row and puts the output back where it stood (ANSI).
void ClearContinuePrompt(Door& door, PromptPosition before);

}  // namespace vistrels
