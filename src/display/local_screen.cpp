// The local screen's own drawing: saving it, block letters, the local
// backspace and the PC's colour attributes.
#include "display/block_font.h"
#include "display/screen_helpers.h"

namespace vistrels {

// Packs screen cells into 16-bit words, draws block letters and a backspace straight into the
// local screen's cells, and converts PC attributes to and from colour numbers. The drawing moves
// the local cursor but sends nothing to the caller and leaves out.display as it was.
SavedScreen SaveScreen(const Output& out) { return SaveCells(out.screen); }

SavedScreen SaveCells(const PcScreen& screen) {
  SavedScreen saved{};
  for (int row = 1; row <= PcScreen::kRows; ++row) {
    for (int column = 1; column <= PcScreen::kColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      // Places are 1-based and the array 0-based: row 2, column 1 goes to index 80, and an 'A'
      // (65) in attribute 0x1F is kept as 0x1F41.
      saved[(row - 1) * PcScreen::kColumns + (column - 1)] =
          static_cast<uint16_t>(cell.ch | (cell.attr << 8));
    }
  }
  return saved;
}

void DrawBigText(Output& out, std::string_view text, std::string_view fill, int row, int column,
                 uint8_t attribute) {
  if (text.empty()) return;
  const uint8_t fill_char = fill.empty() ? 219 : static_cast<uint8_t>(fill[0]);  // full block
  PcScreen& screen = out.screen;
  for (int glyph_row = 0; glyph_row < 8; ++glyph_row) {
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t bits = BlockGlyph(static_cast<uint8_t>(text[i]))[glyph_row];
      for (int bit = 0; bit < 8; ++bit) {
        // A clear bit leaves its cell untouched, so the letters lie over what is already there.
        if ((bits & (0x80 >> bit)) == 0) continue;
        const int cell_row = row + glyph_row;
        const int cell_column = column + 8 * static_cast<int>(i) + bit;
        screen.MoveCursor(cell_row, cell_column);
        screen.Put(cell_row, cell_column, Cell{fill_char, attribute});
      }
    }
  }
}

ScreenPosition LocalBackspace(Output& out) {
  PcScreen& screen = out.screen;
  int row = screen.CursorRow();
  int column = screen.CursorColumn();
  // From row 5, column 1 the blank goes to row 4, column 80; at row 1, column 1 neither branch
  // applies and that cell itself is blanked.
  if (column > 1) {
    --column;
  } else if (row > 1) {
    --row;
    column = PcScreen::kColumns;
  }
  // The teletype blank keeps the cell's colour and steps the cursor past it.
  screen.Put(row, column, Cell{' ', screen.At(row, column).attr});
  if (column < PcScreen::kColumns) {
    screen.MoveCursor(row, column + 1);
  } else {
    screen.MoveCursor(row + 1, 1);
  }
  return {row, column};
}

uint8_t MakeAttribute(int foreground, int background) {
  // Foreground 30 on background 1 gives 128 + 16 + 14 = 0x9E, which SplitAttribute turns back into
  // 30 and 1.
  return static_cast<uint8_t>(((foreground & 16) * 8) | ((background & 15) * 16) |
                              (foreground & 15));
}

TextColour SplitAttribute(uint8_t attribute) {
  return {(attribute & 15) + ((attribute & 0x80) ? 16 : 0), (attribute >> 4) & 7};
}

}  // namespace vistrels
