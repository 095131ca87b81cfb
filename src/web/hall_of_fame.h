// The hall of fame: halloffame.json beside the score file, the seasons'
// archived top tens, oldest first, read for its page.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

struct SeasonPlace {
  int place = 0;
  std::string name;  // UTF-8
  long points = 0;
};

struct Season {
  int number = 0;
  std::string began, ended;  // YYYY-MM-DD
  std::vector<SeasonPlace> top_ten;
};

/// The seasons of a halloffame.json document ({"version":1,"seasons":[...]}),
/// or nullopt with the reason when it is not one.
std::optional<std::vector<Season>> ParseHallOfFame(std::string_view json, std::string& problem);

}  // namespace vistrels
