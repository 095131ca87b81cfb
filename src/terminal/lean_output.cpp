// The lean output stage: reads the door's ANSI stream into what the caller's
// screen should show, and sends only what differs from what it shows.
#include "terminal/lean_output.h"

#include <algorithm>
#include <utility>

#include "terminal/lean_frame.h"
#include "terminal/lean_moves.h"

namespace vistrels {
namespace {

using Attr = CallerAttribute;
constexpr int kRows = CallerScreen::kRows;
constexpr int kColumns = CallerScreen::kColumns;

bool IsGlyph(uint8_t byte) { return byte >= 32 && byte != 127; }

// SGR parameters applied to an attribute (none, or an empty one, is 0);
// false for one outside 0, 1, 5, 30-37, 40-47.
bool ApplyRendition(Attr& attribute, const AnsiSequence& sequence) {
  const size_t count = sequence.count == 0 ? 1 : sequence.count;
  for (size_t i = 0; i < count; ++i) {
    const int n = sequence.count == 0 ? 0 : std::max(sequence.values[i], 0);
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

// Every cell known, and every row's end past the 80th column blank in this
// background.
bool AllKnown(const CallerScreen& screen, int8_t right_bg) {
  for (int8_t bg : screen.right_bg)
    if (bg != right_bg) return false;
  for (const auto& row : screen.cells)
    for (const CallerCell& cell : row)
      if (!cell.known) return false;
  return true;
}

bool IsEraseLine(const AnsiSequence& s) {
  return s.final == 'K' && s.Numeric() && s.count <= 1 && s.Parameter(0, 0) == 0;
}

bool IsEraseDisplay(const AnsiSequence& s) {
  return s.final == 'J' && s.Numeric() && s.count == 1 && s.values[0] == 2;
}

}  // namespace

void LeanOutput::Push(std::string_view bytes, std::string& out) {
  out_ = &out;
  reader_.Read(bytes, *this);
  out_ = nullptr;
}

void LeanOutput::Flush(std::string& out) {
  out_ = &out;
  SendScreen();
  out_ = nullptr;
}

void LeanOutput::Settle(std::string& out) {
  out_ = &out;
  reader_.Abandon(*this);
  SendScreen();
  Colours(false);
  out_ = nullptr;
}

void LeanOutput::SendScreen() {
  Draw();
  if (state_.wanted.cursor.Known()) MoveTo(state_.wanted.cursor);
}

bool LeanOutput::Holding() const {
  return state_.positioned && state_.wanted.cursor.Known() && state_.wanted.attribute.Known();
}

void LeanOutput::Byte(uint8_t byte) {
  if (IsGlyph(byte)) return Glyph(byte);
  switch (byte) {
    case '\r': return CarriageReturn();
    case '\n': return LineFeed();
    case '\b': return Backspace();
    case '\a': *out_ += '\a'; return;  // changes nothing on the screen
    default: return PassOn(std::string_view(reinterpret_cast<const char*>(&byte), 1), false);
  }
}

void LeanOutput::Sequence(const AnsiSequence& sequence) {
  if (sequence.cut) return PassOn(sequence.raw, false);
  if (sequence.final == 'H' || sequence.final == 'f') return CursorPosition(sequence);
  if (sequence.final == 'm') return GraphicRendition(sequence);
  if (IsEraseLine(sequence)) return EraseLine(sequence);
  if (IsEraseDisplay(sequence)) return EraseDisplay(sequence);
  // A status report changes nothing.
  PassOn(sequence.raw, sequence.final == 'n' && sequence.Numeric());
}

void LeanOutput::Glyph(uint8_t ch) {
  CallerScreen& wanted = state_.wanted;
  CallerCursor& at = wanted.cursor;
  // Drawing into the last column moves the cursor in the terminal's own
  // way, so that cell goes out in its place.
  if (Holding() && at.column < kColumns) {
    wanted.At(at.row, at.column) = CallerCell::Drawn(ch, wanted.attribute);
    ++at.column;
    state_.drawn = true;
    return;
  }
  Draw();
  if (at.Known()) MoveTo(at);
  Colours(ch == ' ');
  *out_ += static_cast<char>(ch);
  if (!at.Known()) return Forget();  // somewhere the stage cannot tell
  const Attr& shown = state_.shown.attribute;
  const CallerCell cell = CallerCell::Drawn(ch, shown);
  wanted.At(at.row, at.column) = state_.shown.At(at.row, at.column) = cell;
  at = at.column < kColumns ? CallerCursor{at.row, at.column + 1} : CallerCursor{};
  state_.shown.cursor = at;
}

void LeanOutput::CarriageReturn() {
  CallerCursor& at = state_.wanted.cursor;
  if (!at.Known()) {
    Draw();
    *out_ += '\r';
    state_.shown.cursor = {at.row, 1};
  }
  at.column = 1;
}

void LeanOutput::LineFeed() {
  CallerCursor& at = state_.wanted.cursor;
  if (at.Known() && at.row < kRows) {
    ++at.row;
    return;
  }
  Draw();
  if (at.Known()) MoveTo(at);
  // On the last row every terminal has, or an unknown one, it may scroll, and
  // the terminal fills the new row in its background of the moment.
  Colours(true);
  *out_ += '\n';
  Forget();
}

void LeanOutput::Backspace() {
  CallerCursor& at = state_.wanted.cursor;
  if (at.Known() && at.column > 1) {
    --at.column;
    return;
  }
  Draw();
  if (at.Known()) MoveTo(at);
  *out_ += '\b';
  state_.wanted.cursor = state_.shown.cursor = {};  // at the row's start terminals differ
}

void LeanOutput::CursorPosition(const AnsiSequence& sequence) {
  if (!sequence.Numeric() || sequence.count > 2) return PassOn(sequence.raw, false);
  const int row = sequence.Parameter(0, 1), column = sequence.Parameter(1, 1);
  state_.positioned = true;
  if (row <= kRows && column <= kColumns) {
    state_.wanted.cursor = {row, column};
    return;
  }
  Draw();
  *out_ += sequence.raw;  // past what every terminal has: where it lands is the terminal's
  state_.wanted.cursor = state_.shown.cursor = {};
  state_.below_bg = Attr::kUnknown;
}

void LeanOutput::GraphicRendition(const AnsiSequence& sequence) {
  Attr applied = state_.wanted.attribute;
  if (!sequence.Numeric() || !ApplyRendition(applied, sequence)) return PassOn(sequence.raw, false);
  state_.wanted.attribute = applied;
  if (state_.positioned && applied.Known()) return;  // sent when something is drawn in it
  // Before the first position, or while a value is unknown (and so shown as
  // wanted): as it came.
  Draw();
  *out_ += sequence.raw;
  state_.shown.attribute = applied;
}

void LeanOutput::EraseLine(const AnsiSequence& sequence) {
  CallerScreen& wanted = state_.wanted;
  const CallerCursor& at = wanted.cursor;
  if (Holding()) {
    for (int column = at.column; column <= kColumns; ++column)
      wanted.At(at.row, column) = CallerCell::Drawn(' ', wanted.attribute);
    wanted.right_bg[at.row - 1] = wanted.attribute.bg;
    state_.drawn = true;
    return;
  }
  Draw();
  if (at.Known()) MoveTo(at);
  Colours(true);
  *out_ += state_.positioned ? std::string_view("\x1b[K") : sequence.raw;
  if (!at.Known()) return Forget();
  const Attr& shown = state_.shown.attribute;
  for (int column = at.column; column <= kColumns; ++column)
    wanted.At(at.row, column) = state_.shown.At(at.row, column) = CallerCell::Drawn(' ', shown);
  wanted.right_bg[at.row - 1] = state_.shown.right_bg[at.row - 1] = shown.bg;
}

void LeanOutput::EraseDisplay(const AnsiSequence& sequence) {
  CallerScreen& wanted = state_.wanted;
  if (state_.positioned && wanted.attribute.Known()) {
    // A second clear before anything positioned keeps the first's cursor.
    if (wanted.cursor.Known() || !state_.clear_pending) state_.clear_cursor = wanted.cursor;
    state_.clear_pending = state_.drawn = true;
    state_.clear_colours = wanted.attribute;
    wanted.Fill(wanted.attribute);
    wanted.cursor = {};
    return;
  }
  // Terminals that keep the cursor where it was keep it where the door's
  // bytes would have; others go home: either way it is unknown afterwards.
  Draw();
  if (wanted.cursor.Known()) MoveTo(wanted.cursor);
  Colours(true);
  *out_ += state_.positioned ? std::string_view("\x1b[2J") : sequence.raw;
  const Attr& shown = state_.shown.attribute;
  wanted.Fill(shown);
  state_.shown.Fill(shown);
  wanted.cursor = state_.shown.cursor = {};
  state_.below_bg = shown.bg;
}

void LeanOutput::PassOn(std::string_view raw, bool harmless) {
  Draw();
  if (state_.wanted.cursor.Known()) MoveTo(state_.wanted.cursor);
  Colours(false);
  *out_ += raw;
  if (harmless) return;
  Forget();
  state_.wanted.attribute = state_.shown.attribute = {};
}

void LeanOutput::Draw() {
  if (!state_.drawn) return;
  state_.drawn = false;
  const bool door_cleared = std::exchange(state_.clear_pending, false);
  // A clear may be left out, or sent where the door sent none, only when it
  // changes nothing the stage does not draw itself.
  const int8_t below = state_.below_bg;
  const bool free = state_.wanted.cursor.Known() && below != Attr::kUnknown &&
                    (!door_cleared || below == state_.clear_colours.bg);
  std::string bytes;
  CallerScreen after;
  if (door_cleared || (free && AllKnown(state_.wanted, below))) {
    after = state_.shown;
    const Attr colours = door_cleared ? state_.clear_colours : Attr{0, 0, Attr::kDefault, below};
    bytes = ClearBytes(after, colours);
    bytes += DrawDifference(after, state_.wanted);
    state_.below_bg = colours.bg;
  }
  if (!door_cleared || free) {
    CallerScreen kept = state_.shown;
    std::string without = DrawDifference(kept, state_.wanted);
    if (bytes.empty() || without.size() < bytes.size()) {
      bytes.swap(without);
      after = kept;
      state_.below_bg = below;
    }
  }
  state_.shown = after;
  *out_ += bytes;
}

std::string LeanOutput::ClearBytes(CallerScreen& shown, const Attr& colours) const {
  std::string bytes;
  // Where nothing positioned the cursor after the clear, it stays where the
  // door's clear would have left it on terminals that keep it.
  if (!state_.wanted.cursor.Known() && state_.clear_cursor.Known()) {
    bytes += ShortestMove(shown, state_.clear_cursor);
    shown.cursor = state_.clear_cursor;
  }
  bytes += ShortestColours(shown.attribute, colours, true);
  bytes += "\x1b[2J";
  shown.Fill(shown.attribute);
  shown.cursor = {};
  return bytes;
}

void LeanOutput::MoveTo(const CallerCursor& to) {
  *out_ += ShortestMove(state_.shown, to);
  state_.shown.cursor = to;
}

void LeanOutput::Colours(bool blank) {
  if (!state_.wanted.attribute.Known()) return;  // shown as wanted already
  *out_ += ShortestColours(state_.shown.attribute, state_.wanted.attribute, blank);
}

void LeanOutput::Forget() {
  state_.wanted.ForgetCells();
  state_.shown.ForgetCells();
  state_.wanted.cursor = state_.shown.cursor = {};
  state_.below_bg = CallerAttribute::kUnknown;
}

}  // namespace vistrels
