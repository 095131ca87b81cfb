// Display, ClearScreen and NewLines: every text the caller sees goes out
// here, once to the line and once to the local console.
#include "display/display.h"

#include <algorithm>
#include <utility>

#include "display/markup.h"
#include "display/status_line.h"

namespace vistrels {
namespace {

// Sends text to the caller's line and the local console while keeping one shared position in
// out.display. Display builds a coloured and a plain copy, settles the position, writes to each
// side in use, then moves the position on by the plain length. ClearScreen puts that position back
// to the top left, and NewLines advances its row, holding it at the last text row.
constexpr int kLastTextRow = 23;
constexpr int kLastColumn = 80;

// Step 9 of Display: the column that centres a plain copy of this length, or
// the given column when the text is too long to centre.
int CentredColumn(size_t length, int column) {
  if (length > static_cast<size_t>(kLastColumn)) return column;
  // A length of 10 leaves 70 spare columns and starts at column 35; lengths 79 and 80 start at
  // column 1.
  const int spare = kLastColumn - static_cast<int>(length);
  return spare >= 2 ? spare / 2 : 1;
}

// Without ANSI the text goes out with neither positioning nor colour. With it, the position comes
// from out.display, so Display must store the row and column before calling this.
std::string OutputString(const Output& out, const MarkedCopies& copies) {
  const CallState& live = out.live;
  if (!live.ansi) return copies.plain;
  return out.display.escape + "[" + std::to_string(out.display.row) + ";" +
         std::to_string(out.display.column) + "f" + (live.colour ? copies.coloured : copies.plain) +
         out.display.escape + "[0m";
}

void WriteToConsole(Output& out, int row, int column, std::string_view bytes) {
  out.screen.MoveCursor(row, column);
  out.console.Write(bytes);
}

}  // namespace

void Display(Output& out, std::string_view text_in, const DisplayOptions& options) {
  DisplayState& state = out.display;
  int row = options.row != 0 ? options.row : state.row;
  int column = options.column != 0 ? options.column : state.column;

  const std::string text(text_in);
  MarkedCopies copies{ColourPrefix(out, options.fg, options.bg) + text, text};
  if (options.blink)
    copies.coloured = ApplyBlink(out, std::move(copies.coloured), options.fg, options.bg);
  if (options.markup)
    copies = ProcessMarkup(out, std::move(copies), options.fg, options.bg, options.blink);

  row = std::clamp(row, 1, kLastTextRow);
  column = std::clamp(column, 1, kLastColumn);
  if (options.centre) column = CentredColumn(copies.plain.size(), column);
  state.row = static_cast<int16_t>(row);
  state.column = static_cast<int16_t>(column);

  std::string output = OutputString(out, copies);
  if (out.live.local_display) WriteToConsole(out, row, column, output);
  if (!out.caller.local_flag) {
    // Added after the local write, so the bell goes to the caller alone.
    if (options.beep) output += '\a';
    out.SendToCaller(output);
  }

  // The plain copy is measured because colour codes take no columns. From column 75, ten
  // characters would reach 85 and are held at 80.
  const size_t advanced = static_cast<size_t>(column) + copies.plain.size();
  state.column = static_cast<int16_t>(std::min<size_t>(advanced, kLastColumn));
  if (options.newline) NewLines(out, 1);
  out.screen.SetTextColour(15, 0);
  state.markup_suppress = false;
}

int ClearScreen(Output& out, int background) {
  out.display.row = 1;
  out.display.column = 1;
  if (background > 31) {
    background = 0;
  } else if (background >= 8) {
    // Values 8 to 31 fold into 0 to 7, so 20 becomes 4.
    background %= 8;
  }

  const std::string clear = ColourPrefix(out, 15, background) + out.display.escape + "[2J";
  if (!out.caller.local_flag) out.SendToCaller(out.live.ansi ? clear : "\f");
  if (out.live.local_display) {
    WriteToConsole(out, 1, 1, clear + out.display.line_end);
    DrawStatusLine(out);
  }
  return background;
}

void NewLines(Output& out, int count) {
  if (count < 1) return;
  DisplayState& state = out.display;
  for (int i = 0; i < count; ++i) {
    if (!out.caller.local_flag) out.SendToCaller(state.line_end);
    if (out.live.local_display) out.screen.Write(state.line_end.c_str());
    // On row 23 the count reaches 24 and is put back to 23, the last text row.
    if (++state.row > kLastTextRow) {
      // The caller's screen scrolls once more, except after an input of a lone CR.
      if (!state.lone_cr_input) out.SendToCaller(state.line_end);
      state.row = kLastTextRow;
    }
  }
  state.column = 1;
}

}  // namespace vistrels
