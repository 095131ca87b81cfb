// The fourteen bulletin lines, each row in its colour.
#include "door/bulletin_lines.h"

#include <vector>

#include "display/display.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// Draws the first fourteen lines of a bulletin, each in a colour chosen by its line number;
// further lines are ignored.
constexpr int kBulletinLines = 14;

int LineColour(int line) {
  switch (line) {
    case 1: return 15;
    case 2: return 10;
    case 3:
    case 14: return 14;
    case 4: return 12;
    default: return 11;
  }
}

}  // namespace

void DrawBulletinLines(Door& door, const std::string& bytes) {
  std::vector<std::string> lines = SplitLines(bytes);
  for (int line = 1; line <= kBulletinLines; ++line) {
    // Checked line by line, not beforehand, so a bulletin of five lines shows all five before the
    // error is thrown.
    if (static_cast<size_t>(line) > lines.size()) throw RuntimeError(ErrorNumber::kInputPastEnd);
    Display(door.out, lines[line - 1], {.fg = LineColour(line), .newline = true});
  }
}

}  // namespace vistrels
