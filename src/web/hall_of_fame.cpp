// halloffame.json read with nlohmann-json; anything not of its shape refused.
#include "web/hall_of_fame.h"

#include <nlohmann/json.hpp>

namespace vistrels {
namespace {

using nlohmann::json;

// Turns the JSON text into seasons, all or nothing. The helpers check shape by letting the library
// throw on a missing member or wrong type, and ParseHallOfFame catches that, puts the message in
// `problem` and returns nullopt.
SeasonPlace PlaceOf(const json& entry) {
  return {entry.at("place").get<int>(), entry.at("name").get<std::string>(),
          entry.at("points").get<long>()};
}

// An array member; any other value throws as a missing one does.
const json& ArrayAt(const json& object, const char* name) {
  const json& value = object.at(name);
  // Without this check a null would loop as an empty list and an object as its values.
  if (!value.is_array())
    throw json::other_error::create(501, std::string(name) + " is no list", &value);
  return value;
}

Season SeasonOf(const json& entry) {
  Season season{entry.at("season").get<int>(),
                entry.at("began").get<std::string>(),
                entry.at("ended").get<std::string>(),
                {}};
  for (const json& place : ArrayAt(entry, "top_ten")) season.top_ten.push_back(PlaceOf(place));
  return season;
}

}  // namespace

std::optional<std::vector<Season>> ParseHallOfFame(std::string_view text, std::string& problem) {
  try {
    json document = json::parse(text);
    // Checked before the seasons, so that another version is reported as such: 2 gives "version 2
    // is not known".
    if (document.at("version").get<int>() != 1) {
      problem = "version " + document.at("version").dump() + " is not known";
      return std::nullopt;
    }
    std::vector<Season> seasons;
    for (const json& season : ArrayAt(document, "seasons")) seasons.push_back(SeasonOf(season));
    return seasons;
  } catch (const json::exception& error) {
    problem = error.what();
    return std::nullopt;
  }
}

}  // namespace vistrels
