// The lean output stage: reads the door's ANSI stream, keeps what the
// caller's screen shows, and sends only what changes it.
#include "platform/lean_output.h"

#include <optional>
#include <vector>

#include "platform/lean_moves.h"

namespace vistrels {
namespace {

using Attr = CallerAttribute;
constexpr int kRows = LeanOutputState::kRows;
constexpr int kColumns = LeanOutputState::kColumns;
constexpr size_t kLongestSequence = 32;

bool IsGlyph(uint8_t byte) { return byte >= 32 && byte != 127; }

// The numbers of a parameter list ("3;1", "", "0;37;40"); an empty field
// is 0. nullopt when anything but digits and ";" is in it.
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (numbers.back() < 10000) numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// SGR parameters applied to an attribute; false for one outside 0, 1, 5,
// 30-37, 40-47.
bool ApplyRendition(Attr& attribute, const std::vector<int>& numbers) {
  for (int n : numbers) {
    if (n == 0) {
      attribute = {.bold = 0, .blink = 0, .fg = Attr::kDefault, .bg = Attr::kDefault};
    } else if (n == 1) {
      attribute.bold = 1;
    } else if (n == 5) {
      attribute.blink = 1;
    } else if (n >= 30 && n <= 37) {
      attribute.fg = static_cast<int8_t>(n - 30);
    } else if (n >= 40 && n <= 47) {
      attribute.bg = static_cast<int8_t>(n - 40);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void LeanOutput::Push(std::string_view bytes, std::string& out) {
  for (char byte : bytes) Byte(static_cast<uint8_t>(byte), out);
}

void LeanOutput::Flush(std::string& out) {
  if (state_.wanted_cursor.Known()) MoveTo(state_.wanted_cursor, out);
}

void LeanOutput::Settle(std::string& out) {
  if (!state_.sequence.empty()) {
    std::string raw;
    raw.swap(state_.sequence);
    PassOn(raw, false, out);
  }
  Flush(out);
  Colours(false, out);
}

void LeanOutput::Byte(uint8_t byte, std::string& out) {
  std::string& sequence = state_.sequence;
  if (!sequence.empty()) {
    sequence += static_cast<char>(byte);
    bool control = sequence.size() > 2 && byte >= 0x40 && byte <= 0x7e;
    bool broken = sequence.size() == 2 ? byte != '[' : byte < 0x20 || byte > 0x7e;
    if (!control && !broken && sequence.size() < kLongestSequence) return;
    std::string raw;
    raw.swap(sequence);
    if (control) {
      ControlSequence(raw, out);
    } else {
      PassOn(raw, false, out);
    }
    return;
  }
  if (byte == 0x1b) {
    sequence.push_back('\x1b');
  } else if (IsGlyph(byte)) {
    Glyph(byte, out);
  } else if (byte == '\r') {
    CarriageReturn(out);
  } else if (byte == '\n') {
    LineFeed(out);
  } else if (byte == '\b') {
    Backspace(out);
  } else if (byte == '\a') {
    out += '\a';  // changes nothing on the screen
  } else {
    PassOn(std::string(1, static_cast<char>(byte)), false, out);
  }
}

void LeanOutput::ControlSequence(std::string_view raw, std::string& out) {
  std::string_view parameters = raw.substr(2, raw.size() - 3);
  char final = raw.back();
  if (final == 'H' || final == 'f') return CursorPosition(raw, parameters, out);
  if (final == 'm') return GraphicRendition(raw, parameters, out);
  if (final == 'K' && (parameters.empty() || parameters == "0")) return EraseLine(raw, out);
  if (final == 'J' && parameters == "2") return EraseDisplay(raw, out);
  PassOn(raw, final == 'n' && Numbers(parameters), out);  // a status report changes nothing
}

void LeanOutput::Glyph(uint8_t ch, std::string& out) {
  CallerCursor& at = state_.wanted_cursor;
  const Attr& wanted = state_.wanted_attribute;
  bool blank = ch == ' ';
  // What is already there stays, except in the last column, where drawing
  // moves the cursor in the terminal's own way.
  if (state_.positioned && at.Known() && wanted.Known() && at.column < kColumns) {
    const CallerCell& cell = state_.cells[at.row - 1][at.column - 1];
    bool same = blank ? BlankRun(at.row, at.column, at.column, wanted.bg)
                      : cell.known && cell.ch == ch && cell.attribute == wanted;
    if (same) {
      ++at.column;
      return;
    }
  }
  if (at.Known()) MoveTo(at, out);
  Colours(blank, out);
  out += static_cast<char>(ch);
  if (!at.Known()) return Forget();  // somewhere the stage cannot tell
  const Attr& shown = state_.shown_attribute;
  state_.cells[at.row - 1][at.column - 1] = {.known = shown.Known(), .ch = ch, .attribute = shown};
  at = at.column < kColumns ? CallerCursor{at.row, at.column + 1} : CallerCursor{};
  state_.shown_cursor = at;
}

void LeanOutput::CarriageReturn(std::string& out) {
  CallerCursor& at = state_.wanted_cursor;
  if (at.Known()) {
    at.column = 1;
    return;
  }
  out += '\r';
  at.column = 1;
  state_.shown_cursor = at;
}

void LeanOutput::LineFeed(std::string& out) {
  CallerCursor& at = state_.wanted_cursor;
  if (at.Known() && at.row < kRows) {
    ++at.row;
    return;
  }
  if (at.Known()) MoveTo(at, out);
  out += '\n';
  Forget();  // on the last row every terminal has, or an unknown one, it may scroll
}

void LeanOutput::Backspace(std::string& out) {
  CallerCursor& at = state_.wanted_cursor;
  if (at.Known() && at.column > 1) {
    --at.column;
    return;
  }
  if (at.Known()) MoveTo(at, out);
  out += '\b';
  state_.wanted_cursor = state_.shown_cursor = {};  // at the row's start terminals differ
}

void LeanOutput::CursorPosition(std::string_view raw, std::string_view parameters,
                                std::string& out) {
  auto numbers = Numbers(parameters);
  if (!numbers || numbers->size() > 2) return PassOn(raw, false, out);
  numbers->resize(2, 0);
  int row = (*numbers)[0] < 1 ? 1 : (*numbers)[0];
  int column = (*numbers)[1] < 1 ? 1 : (*numbers)[1];
  state_.positioned = true;
  if (row <= kRows && column <= kColumns) {
    state_.wanted_cursor = {row, column};
    return;
  }
  out += raw;  // past what every terminal has: where it lands is the terminal's
  state_.wanted_cursor = state_.shown_cursor = {};
}

void LeanOutput::GraphicRendition(std::string_view raw, std::string_view parameters,
                                  std::string& out) {
  auto numbers = Numbers(parameters);
  Attr applied = state_.wanted_attribute;
  if (!numbers || !ApplyRendition(applied, *numbers)) {
    PassOn(raw, false, out);
    state_.wanted_attribute = state_.shown_attribute = {};
    return;
  }
  state_.wanted_attribute = applied;
  if (state_.positioned && applied.Known()) return;  // sent when something is drawn in it
  // Before the first position, or while a value is unknown (and so shown as
  // wanted): as it came.
  out += raw;
  state_.shown_attribute = applied;
}

void LeanOutput::EraseLine(std::string_view raw, std::string& out) {
  CallerCursor& at = state_.wanted_cursor;
  const Attr& wanted = state_.wanted_attribute;
  if (state_.positioned && at.Known() && wanted.Known() &&
      BlankRun(at.row, at.column, kColumns, wanted.bg))
    return;  // already clear
  if (at.Known()) MoveTo(at, out);
  Colours(true, out);
  out += state_.positioned ? std::string_view("\x1b[K") : raw;
  if (!at.Known()) return Forget();
  const Attr& shown = state_.shown_attribute;
  for (int column = at.column; column <= kColumns; ++column)
    state_.cells[at.row - 1][column - 1] = {.known = shown.Known(), .ch = ' ', .attribute = shown};
}

void LeanOutput::EraseDisplay(std::string_view raw, std::string& out) {
  // Terminals that keep the cursor where it was keep it where the door's
  // bytes would have; others go home: either way it is unknown afterwards.
  if (state_.wanted_cursor.Known()) MoveTo(state_.wanted_cursor, out);
  Colours(true, out);
  out += state_.positioned ? std::string_view("\x1b[2J") : raw;
  const Attr& shown = state_.shown_attribute;
  for (auto& row : state_.cells)
    for (CallerCell& cell : row) cell = {.known = shown.Known(), .ch = ' ', .attribute = shown};
  state_.wanted_cursor = state_.shown_cursor = {};
}

void LeanOutput::PassOn(std::string_view raw, bool harmless, std::string& out) {
  if (state_.wanted_cursor.Known()) MoveTo(state_.wanted_cursor, out);
  Colours(false, out);
  out += raw;
  if (harmless) return;
  Forget();
  state_.wanted_attribute = state_.shown_attribute = {};
}

void LeanOutput::MoveTo(const CallerCursor& to, std::string& out) {
  out += ShortestMove(state_, to);
  state_.shown_cursor = to;
}

void LeanOutput::Colours(bool blank, std::string& out) {
  if (!state_.wanted_attribute.Known()) return;  // shown as wanted already
  out += ShortestColours(state_.shown_attribute, state_.wanted_attribute, blank);
}

void LeanOutput::Forget() {
  for (auto& row : state_.cells)
    for (CallerCell& cell : row) cell.known = false;
  state_.wanted_cursor = state_.shown_cursor = {};
}

// True when the cells from..to of the row are all known blanks in the background.
bool LeanOutput::BlankRun(int row, int from, int to, int8_t bg) const {
  for (int column = from; column <= to; ++column) {
    const CallerCell& cell = state_.cells[row - 1][column - 1];
    if (!cell.known || cell.ch != ' ' || cell.attribute.bg != bg) return false;
  }
  return true;
}

}  // namespace vistrels
