// The hall-of-fame document parsed, checked and written; the seasons as text.
#include "hall_of_fame.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "bulletin/pc_text.h"

namespace vistrels {
namespace {

using Json = nlohmann::ordered_json;

// Turns the hall-of-fame JSON into Season values and back, and lays the same seasons out as plain
// text. Reading goes from ParseHallOfFame through SeasonOf to PlaceOf, whose exceptions come out
// as one nullopt. FormatHallOfFame writes the keys those two look up, so a renamed key must change
// on both sides.
constexpr int kVersion = 1;

// at() and get() throw on a missing key or a wrong type; ParseHallOfFame catches that, so no
// half-read place gets out.
HallPlace PlaceOf(const Json& place) {
  return {place.at("place").get<int>(), place.at("name").get<std::string>(),
          place.at("points").get<int32_t>()};
}

Season SeasonOf(const Json& season) {
  Season read{season.at("season").get<int64_t>(),
              season.at("began").get<std::string>(),
              season.at("ended").get<std::string>(),
              {}};
  for (const Json& place : season.at("top_ten")) read.top_ten.push_back(PlaceOf(place));
  return read;
}

std::string PlaceLine(const HallPlace& place) {
  char text[32];
  std::snprintf(text, sizeof text, "%4d. ", place.place);
  std::string line = text + PadUtf8(Utf8ForTerminal(place.name), 30);
  std::snprintf(text, sizeof text, " %11d\n", static_cast<int>(place.points));
  return line + text;
}

}  // namespace

std::optional<std::vector<Season>> ParseHallOfFame(std::string_view json) {
  try {
    Json document = Json::parse(json);
    // Another version number is refused like damaged text: version 2 gives nullopt, while version
    // 1 with an empty seasons list gives an empty vector.
    if (document.at("version").get<int>() != kVersion) return std::nullopt;
    std::vector<Season> seasons;
    for (const Json& season : document.at("seasons")) seasons.push_back(SeasonOf(season));
    return seasons;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

std::string FormatHallOfFame(const std::vector<Season>& seasons) {
  Json list = Json::array();
  for (const Season& season : seasons) {
    Json places = Json::array();
    for (const HallPlace& place : season.top_ten)
      places.push_back({{"place", place.place}, {"name", place.name}, {"points", place.points}});
    list.push_back({{"season", season.number},
                    {"began", season.began},
                    {"ended", season.ended},
                    {"top_ten", std::move(places)}});
  }
  Json document = {{"version", kVersion}, {"seasons", std::move(list)}};
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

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
