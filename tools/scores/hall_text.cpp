// The hall of fame's seasons as text.
#include "hall_text.h"

#include <cstdio>

#include "bulletin/pc_text.h"

namespace vistrels {
namespace {

// Lays seasons out as fixed-width text: HallText writes a heading per season and PlaceLine a row
// per place, with names and dates passed through Utf8ForTerminal first.
std::string PlaceLine(const HallPlace& place) {
  char text[32];
  std::snprintf(text, sizeof text, "%4d. ", place.place);
  // Conversion comes before padding, so the 30 columns are counted on the text that is shown and
  // the points line up.
  std::string line = text + PadUtf8(Utf8ForTerminal(place.name), 30);
  std::snprintf(text, sizeof text, " %11d\n", static_cast<int>(place.points));
  return line + text;
}

}  // namespace

std::string HallText(const std::vector<Season>& seasons) {
  if (seasons.empty()) return "No past seasons yet.\n";
  std::string text;
  for (const Season& season : seasons) {
    text += "Season " + std::to_string(season.number) + ", " + Utf8ForTerminal(season.began) +
            " to " + Utf8ForTerminal(season.ended) + "\n";
    if (season.top_ten.empty()) text += "      no scores\n";
    for (const HallPlace& place : season.top_ten) text += PlaceLine(place);
  }
  return text;
}

}  // namespace vistrels
