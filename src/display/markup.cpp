// Colour codes in texts ("%@", "*^", ...) turned into ANSI colour prefixes
// or stripped; the colour prefix and the blink rule.
#include "display/markup.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vistrels {
namespace {

// Turns pairs of marker characters in a text into ANSI colour changes, working on two copies: the
// coloured one gains escape sequences, the plain one loses its markers. ProcessMarkup first strips
// prefixed markers from the plain copy, then has FindPair and ProcessPair rewrite one pair after
// another, from left to right. The coloured copy must begin with a ten-character colour prefix,
// because the code looks back two characters from a marker. The fixed offsets in ApplyBlink also
// count on an escape of one character.
constexpr std::string_view kMarkers = "@^|{}~`";
// Matched by position with kMarkers: '@' gives 11, '~' gives 9. All are bright colours, so taking
// 8 away yields the dark one.
constexpr std::array<int, 7> kMarkerColours = {11, 12, 13, 14, 15, 9, 10};

// Foreground parts after ESC, by PC colour; 15 serves every other value.
constexpr std::array<std::string_view, 16> kForegroundParts = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
// Background parts, by PC colour; 0 serves every other value.
constexpr std::array<std::string_view, 8> kBackgroundParts = {"40m", "44m", "42m", "46m",
                                                              "41m", "45m", "43m", "47m"};

bool IsPrefix(char c) { return c == '*' || c == '%'; }

bool IsDoublePrefix(char first, char second) {
  return (first == '%' && second == '*') || (first == '*' && second == '%');
}

void EraseFirst(std::string& text, char c) {
  size_t at = text.find(c);
  if (at != std::string::npos) text.erase(at, 1);
}

// 0-based index of the first marker at or after from that has a later
// partner, with the partner's index; npos when there is none.
std::pair<size_t, size_t> FindPair(const std::string& coloured, size_t from) {
  for (size_t open = from; open < coloured.size(); ++open) {
    if (!IsMarker(coloured[open])) continue;
    // The partner is the next marker of the same kind; markers of other kinds may lie between the
    // two.
    size_t close = coloured.find(coloured[open], open + 1);
    if (close != std::string::npos) return {open, close};
  }
  return {std::string::npos, std::string::npos};
}

// Rewrites the pair at (open, close) of the coloured copy; both are 0-based.
void ProcessPair(const Output& out, MarkedCopies& copies, size_t open, size_t close, int foreground,
                 int background, bool blink) {
  const std::string& coloured = copies.coloured;
  const char marker = coloured[open];
  int colour = MarkerColour(marker);
  // One call for each marker of the pair. An opening marker that had a prefix has already left the
  // plain copy, so a call may find nothing to erase.
  EraseFirst(copies.plain, marker);
  EraseFirst(copies.plain, marker);

  // The ten-character prefix holds no prefix characters, so open >= 10.
  size_t head_length = open;
  bool pair_blinks = false;
  // The double prefix is tested first; otherwise the single tests would take the nearer character
  // and leave the other one in the text. '*' picks the dark colour, '%' blinks and a double does
  // both: "*^" gives 12 - 8 = 4.
  if (IsDoublePrefix(coloured[open - 2], coloured[open - 1])) {
    head_length = open - 2;
    pair_blinks = true;
    colour -= 8;
  } else if (coloured[open - 1] == '*') {
    head_length = open - 1;
    colour -= 8;
  } else if (coloured[open - 1] == '%') {
    head_length = open - 1;
    pair_blinks = true;
  }

  std::string inner =
      ColourPrefix(out, colour, background) + coloured.substr(open + 1, close - open - 1);
  std::string tail = ColourPrefix(out, foreground, background) + coloured.substr(close + 1);
  if (blink) tail = ApplyBlink(out, std::move(tail), foreground, background);
  if (pair_blinks) inner = ApplyBlink(out, std::move(inner), colour, background);

  // The resets keep attributes from leaking across the pair's edges: a bright prefix does not turn
  // blinking off, and a dark blinking one has lost the 0 that would clear intensity.
  const std::string reset = out.display.escape + "[0m";
  copies.coloured = coloured.substr(0, head_length) + reset + inner + reset + tail;
}

}  // namespace

bool IsMarker(char c) { return c != '\0' && kMarkers.find(c) != std::string_view::npos; }

int MarkerColour(char marker) {
  size_t at = kMarkers.find(marker);
  return at == std::string_view::npos ? 15 : kMarkerColours[at];
}

AnsiColour BuildAnsiColour(const Output& out, int foreground, int background) {
  // Without colour every request becomes bright white on black, still ten characters long, so
  // offsets into the prefix hold.
  if (!out.live.colour) return {out.display.escape + "[1;37;", "40m"};
  const bool known_foreground = foreground >= 0 && foreground <= 15;
  const bool known_background = background >= 0 && background <= 7;
  return {out.display.escape + std::string(kForegroundParts[known_foreground ? foreground : 15]),
          std::string(kBackgroundParts[known_background ? background : 0])};
}

std::string ColourPrefix(const Output& out, int foreground, int background) {
  AnsiColour colour = BuildAnsiColour(out, foreground, background);
  return colour.foreground + colour.background;
}

std::string ApplyBlink(const Output& out, std::string s, int colour, int background) {
  if (colour > 7) {
    s = ColourPrefix(out, colour, background) + s;
    // Index 12 is the intensity digit of the second prefix: 10 characters, then ESC and "[".
    // Bright yellow on black becomes ESC[1;33;40m ESC[5;33;40m, without the space. A dark colour
    // has its own 0 at index 2 replaced instead.
    s[12] = '5';
  } else {
    s[2] = '5';
  }
  return s;
}

std::string StripMarkupPrefixes(std::string text, size_t start) {
  const size_t length_on_entry = text.size();
  // The bound stays at the length on entry while the text shrinks; the size tests below stop reads
  // past the end. The lower limit of 1 keeps position - 1 from wrapping round.
  for (size_t position = std::max<size_t>(start, 1); position <= length_on_entry; ++position) {
    const size_t at = position - 1;
    if (at + 3 <= text.size() && IsDoublePrefix(text[at], text[at + 1]) && IsMarker(text[at + 2]))
      text.erase(at, 3);
    // Not an else: after three characters are erased, a two-character combination that slid into
    // the same place is caught here.
    if (at + 2 <= text.size() && IsPrefix(text[at]) && IsMarker(text[at + 1])) text.erase(at, 2);
  }
  return text;
}

MarkedCopies ProcessMarkup(const Output& out, MarkedCopies copies, int foreground, int background,
                           bool blink) {
  size_t first_prefix = copies.plain.find_first_of("*%");
  if (first_prefix != std::string::npos)
    copies.plain = StripMarkupPrefixes(std::move(copies.plain), first_prefix + 1);

  size_t scan_from = 0;
  // The switch does not change inside the loop. When it is set the coloured copy stays as given,
  // though the plain one has already lost its prefixed markers.
  while (!out.display.markup_suppress) {
    auto [open, close] = FindPair(copies.coloured, scan_from);
    if (open == std::string::npos) break;
    ProcessPair(out, copies, open, close, foreground, background, blink);
    // The inserted reset and prefix reach past open + 1, so no unread text is skipped. A pair
    // nested inside this one is found next; the text after it takes the base colour, not the
    // enclosing pair's.
    scan_from = open + 1;
  }
  return copies;
}

}  // namespace vistrels
