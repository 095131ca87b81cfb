// The hall-of-fame document parsed (anything not of its shape refused) and
// written.
#include "bulletin/hall_of_fame.h"

#include <nlohmann/json.hpp>

namespace vistrels {
namespace {

using Json = nlohmann::ordered_json;

// Turns past seasons into JSON text and back, with the same key names on both sides. Parsing goes
// from document to season to place, and a JSON exception at any depth ends in ParseHallOfFame's
// catch, so the result is every season or none.
constexpr int kVersion = 1;

// An array member; any other value throws as a missing one does.
const Json& ArrayAt(const Json& object, const char* name) {
  // The type is checked because a range-for over a JSON object would walk its values, and over
  // null would do nothing, both without an error.
  const Json& value = object.at(name);
  if (!value.is_array())
    throw Json::other_error::create(501, std::string(name) + " is no list", &value);
  return value;
}

HallPlace PlaceOf(const Json& place) {
  return {place.at("place").get<int>(), place.at("name").get<std::string>(),
          place.at("points").get<int32_t>()};
}

Season SeasonOf(const Json& season) {
  Season read{season.at("season").get<int64_t>(),
              season.at("began").get<std::string>(),
              season.at("ended").get<std::string>(),
              {}};
  for (const Json& place : ArrayAt(season, "top_ten")) read.top_ten.push_back(PlaceOf(place));
  return read;
}

}  // namespace

std::optional<std::vector<Season>> ParseHallOfFame(std::string_view json, std::string* problem) {
  try {
    Json document = Json::parse(json);
    // Checked before the seasons, so another layout is reported by its version and not by the
    // first field it lacks.
    if (document.at("version").get<int>() != kVersion) {
      if (problem) *problem = "version " + document.at("version").dump() + " is not known";
      return std::nullopt;
    }
    std::vector<Season> seasons;
    for (const Json& season : ArrayAt(document, "seasons")) seasons.push_back(SeasonOf(season));
    return seasons;
  } catch (const Json::exception& error) {
    if (problem) *problem = error.what();
    return std::nullopt;
  }
}

std::string FormatHallOfFame(const std::vector<Season>& seasons) {
  Json list = Json::array();
  for (const Season& season : seasons) {
    // An array from the start: a season without places is written as [], where a default null
    // would be refused by ArrayAt.
    Json places = Json::array();
    for (const HallPlace& place : season.top_ten)
      places.push_back({{"place", place.place}, {"name", place.name}, {"points", place.points}});
    list.push_back({{"season", season.number},
                    {"began", season.began},
                    {"ended", season.ended},
                    {"top_ten", std::move(places)}});
  }
  Json document = {{"version", kVersion}, {"seasons", std::move(list)}};
  // Bytes that are not UTF-8 become the replacement character; the default handler would throw.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace vistrels
