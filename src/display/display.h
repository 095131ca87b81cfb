// Display, ClearScreen and NewLines: every text the caller sees goes out
// here, once to the line and once to the local console.
#pragma once
#include <string>
#include <string_view>

#include "display/markup.h"
#include "display/output.h"

namespace vistrels {

/// The arguments of Display after the text, in its order.
struct DisplayOptions {
  int fg = 15;
  int bg = 0;
  bool blink = false;
  bool beep = false;  // the caller's bell after the text
  int row = 0;        // 0 keeps the current row
  int column = 0;     // 0 keeps the current column
  bool newline = false;
  bool centre = false;
  bool markup = false;  // colour codes in the text are read
};

/// Writes text to the caller (one send) and to the local console device.
void Display(Output& out, std::string_view text, const DisplayOptions& options);

/// Clears both screens in the background reduced into 0-7, which it returns.
int ClearScreen(Output& out, int background = 0);

/// Ends count lines on both screens.
void NewLines(Output& out, int count);

}  // namespace vistrels
