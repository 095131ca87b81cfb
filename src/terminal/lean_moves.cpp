// The lean output stage's choices of bytes: the shortest cursor move between
// two known positions and the shortest colour change.
#include "terminal/lean_moves.h"

#include <string>

namespace vistrels {
namespace {

using Attr = CallerAttribute;

std::string Csi(int count, char final) {
  std::string text = "\x1b[";
  if (count != 1) text += std::to_string(count);
  return text + final;
}

// The cells from..to-1 of a row drawn again in the shown colours, when that
// leaves them as they are; "" when it would not.
std::string Redraw(const CallerScreen& screen, int row, int from, int to) {
  const Attr& shown = screen.attribute;
  if (!shown.Known() || to - from > 4) return "";
  std::string text;
  for (int column = from; column < to; ++column) {
    const CallerCell& cell = screen.At(row, column);
    bool same = cell.ch == ' ' ? cell.attribute.bg == shown.bg : cell.attribute == shown;
    if (!cell.known || !same) return "";
    text += static_cast<char>(cell.ch);
  }
  return text;
}

void KeepShorter(std::string& best, std::string candidate, bool& found) {
  if (!found || candidate.size() < best.size()) best = std::move(candidate);
  found = true;
}

// Along one row, from a column to another.
std::string Across(const CallerScreen& shown, int row, int from, int to) {
  if (from == to) return "";
  bool found = false;
  std::string best;
  if (to < from) {
    int back = from - to;
    KeepShorter(best, back <= 3 ? std::string(back, '\b') : Csi(back, 'D'), found);
    if (to == 1) KeepShorter(best, "\r", found);
    return best;
  }
  KeepShorter(best, Csi(to - from, 'C'), found);
  std::string again = Redraw(shown, row, from, to);
  if (!again.empty()) KeepShorter(best, again, found);
  return best;
}

std::string Absolute(const CallerCursor& to) {
  std::string text = "\x1b[";
  if (to.row != 1 || to.column != 1) text += std::to_string(to.row);
  if (to.column != 1) text += ";" + std::to_string(to.column);
  return text + "H";
}

}  // namespace

std::string ShortestMove(const CallerScreen& shown, const CallerCursor& to) {
  const CallerCursor& from = shown.cursor;
  if (from == to) return "";
  std::string best = Absolute(to);
  if (!from.Known()) return best;
  bool found = true;
  int down = to.row - from.row;
  std::string vertical = down == 0 ? "" : down > 0 ? Csi(down, 'B') : Csi(-down, 'A');
  KeepShorter(best, vertical + Across(shown, to.row, from.column, to.column), found);
  // From the row's start: CR, then line feeds (which never scroll inside
  // the rows every terminal has) or a move up.
  std::string rows = down > 0 && down <= 3 ? std::string(down, '\n') : vertical;
  KeepShorter(best, "\r" + rows + Across(shown, to.row, 1, to.column), found);
  return best;
}

std::string ShortestColours(Attr& shown, const Attr& wanted, bool blank) {
  bool need_bold = !blank, need_blink = !blank, need_fg = !blank;
  auto code = [](int base, int8_t colour) { return std::to_string(base + colour); };
  // Without a reset: only values turned on or changed to a colour.
  bool plain_possible = shown.Known() && !(need_bold && wanted.bold == 0 && shown.bold == 1) &&
                        !(need_blink && wanted.blink == 0 && shown.blink == 1) &&
                        !(need_fg && wanted.fg == Attr::kDefault && shown.fg != Attr::kDefault) &&
                        !(wanted.bg == Attr::kDefault && shown.bg != Attr::kDefault);
  std::string plain;
  auto add = [](std::string& list, const std::string& item) {
    list += (list.empty() ? "" : ";") + item;
  };
  if (plain_possible) {
    if (need_bold && wanted.bold == 1 && shown.bold != 1) add(plain, "1");
    if (need_blink && wanted.blink == 1 && shown.blink != 1) add(plain, "5");
    if (need_fg && wanted.fg != shown.fg) add(plain, code(30, wanted.fg));
    if (wanted.bg != shown.bg) add(plain, code(40, wanted.bg));
    if (plain.empty()) return "";
  }
  std::string reset = "0";
  if (need_bold && wanted.bold == 1) add(reset, "1");
  if (need_blink && wanted.blink == 1) add(reset, "5");
  if (need_fg && wanted.fg != Attr::kDefault) add(reset, code(30, wanted.fg));
  if (wanted.bg != Attr::kDefault) add(reset, code(40, wanted.bg));
  if (plain_possible && plain.size() <= reset.size()) {
    if (need_bold && wanted.bold == 1) shown.bold = 1;
    if (need_blink && wanted.blink == 1) shown.blink = 1;
    if (need_fg) shown.fg = wanted.fg;
    shown.bg = wanted.bg;
    return "\x1b[" + plain + "m";
  }
  Attr after{.bold = 0, .blink = 0, .fg = Attr::kDefault, .bg = wanted.bg};
  if (need_bold) after.bold = wanted.bold;
  if (need_blink) after.blink = wanted.blink;
  if (need_fg) after.fg = wanted.fg;
  shown = after;
  return "\x1b[" + reset + "m";
}

}  // namespace vistrels
