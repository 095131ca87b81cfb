// The caller's screen as pyte, an independent terminal emulator, shows the
// bytes the door sent.
#include "support/pyte_screen.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/harness.h"

namespace vistrels::testing {
namespace {

// The lead byte alone sets the length, and continuation bytes are masked to their low six bits
// without a check. For example c3 a9 starts with the bits 110, so cp begins as 3 and becomes (3 <<
// 6) | 0x29 = 0xe9.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    char32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1f;
      extra = 1;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0f;
      extra = 2;
    } else {
      cp = c & 0x07;
      extra = 3;
    }
    // The bound on i + k keeps a character cut off by the end of the text from reading past it.
    for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3f);
    out += cp;
    i += 1 + extra;
  }
  return out;
}

// The ranges pick the shortest form. U+2500 takes three bytes: 0x2500 >> 12 is 2, the middle six
// bits are 0x14 and the low six are 0, which gives e2 94 80.
std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80)
      out += static_cast<char>(cp);
    else if (cp < 0x800) {
      out += static_cast<char>(0xc0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xe0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
      out += static_cast<char>(0xf0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (cp & 0x3f));
    }
  }
  return out;
}

// A record is the kind, four length bytes with the lowest first, then the bytes: 'A' with "Hi"
// gives 41 02 00 00 00 48 69. The length in front lets the bytes hold line feeds, escapes or NULs.
void AppendRecord(std::string& records, char kind, const std::string& bytes) {
  records += kind;
  uint32_t length = static_cast<uint32_t>(bytes.size());
  for (int shift = 0; shift < 32; shift += 8)
    records += static_cast<char>((length >> shift) & 0xff);
  records += bytes;
}

}  // namespace

// A position the dump gave no cell for reads as a blank in the default colours.
TerminalCell TerminalScreen::At(int row, int column) const {
  auto it = cells.find({row, column});
  return it == cells.end() ? TerminalCell{} : it->second;
}

// Rows count from 1; a row outside the screen, 0 included, makes at() throw std::out_of_range.
std::string TerminalScreen::RowText(int row) const { return EncodeUtf8(rows.at(row - 1)); }

TerminalScreen RenderInTerminal(const std::string& bytes) {
  TempDir scratch;
  scratch.Write("in.bin", bytes);
  std::string command = "/usr/bin/python3 " VISTRELS_SOURCE_DIR "/tests/support/pyte_dump.py < '" +
                        scratch.path() + "/in.bin' > '" + scratch.path() + "/out.txt'";
  // Without this check a failed run would be parsed as if it were a screen.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("pyte failed: " + command);
  std::istringstream lines(scratch.Read("out.txt"));
  TerminalScreen screen;
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("R", 0) == 0) {
      size_t space = line.find(' ');
      // The first space is the separator, so blanks that begin the row's text are kept and its
      // columns stay in place. Rows are stored in the order they arrive.
      screen.rows.push_back(DecodeUtf8(line.substr(space + 1)));
    } else if (line.rfind("C ", 0) == 0) {
      std::istringstream fields(line.substr(2));
      int row, column, bold, blink;
      unsigned long codepoint;
      TerminalCell cell;
      // The character travels as a number because >> skips white space and would lose a blank.
      fields >> row >> column >> codepoint >> cell.fg >> cell.bg >> bold >> blink;
      cell.ch = static_cast<char32_t>(codepoint);
      cell.bold = bold;
      cell.blink = blink;
      screen.cells[{row, column}] = cell;
    } else if (line.rfind("K ", 0) == 0) {
      std::istringstream fields(line.substr(2));
      fields >> screen.cursor_row >> screen.cursor_column;
    }
  }
  return screen;
}

std::string CompareInTerminal(const std::vector<StreamPiece>& pieces, int rows, int columns) {
  std::string records;
  for (const StreamPiece& piece : pieces) {
    AppendRecord(records, 'A', piece.first);
    AppendRecord(records, 'B', piece.second);
    // The empty C record follows both sides' bytes and marks the point to compare at; two pieces
    // give ABCABC.
    AppendRecord(records, 'C', "");
  }
  TempDir scratch;
  scratch.Write("in.bin", records);
  std::string command = "/usr/bin/python3 " VISTRELS_SOURCE_DIR "/tests/support/pyte_compare.py " +
                        std::to_string(rows) + " " + std::to_string(columns) + " < '" +
                        scratch.path() + "/in.bin' > '" + scratch.path() + "/out.txt'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("pyte failed: " + command);
  return scratch.Read("out.txt");
}

}  // namespace vistrels::testing
