// The caller's screen as pyte, an independent terminal emulator, shows the
// bytes the door sent.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vistrels::testing {

/// A cell as the independent terminal emulator shows it.
struct TerminalCell {
  char32_t ch = U' ';
  std::string fg = "default", bg = "default";
  bool bold = false, blink = false;
};

/// The caller's screen after the bytes were fed to pyte (25 x 80).
struct TerminalScreen {
  std::vector<std::u32string> rows;  // rows[0] is row 1
  std::map<std::pair<int, int>, TerminalCell> cells;
  int cursor_row = 1, cursor_column = 1;
  TerminalCell At(int row, int column) const;
  /// Row text as UTF-8.
  std::string RowText(int row) const;
};

/// Feeds the bytes (CP437, as an ANSI-BBS terminal reads them) to pyte.
TerminalScreen RenderInTerminal(const std::string& bytes);

/// The pieces of two byte streams up to one point where their screens
/// must look the same.
struct StreamPiece {
  std::string first, second;
};

/// Feeds both streams, piece by piece, to two pyte terminals of that size
/// and compares what they show (characters, colours, cursor; a blank by its
/// background) after each piece: "same N" after N comparisons, or the first
/// difference with both screens.
std::string CompareInTerminal(const std::vector<StreamPiece>& pieces, int rows, int columns);

}  // namespace vistrels::testing
