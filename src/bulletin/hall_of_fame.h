// halloffame.json beside the score file: every past season's dates and top
// ten, oldest first, read and written with nlohmann-json, for the scores tool
// that archives a season and the web view that shows them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

inline constexpr std::string_view kHallOfFameName = "halloffame.json";

/// A place of a past season's top ten; the name in UTF-8, as the file has it.
struct HallPlace {
  int place = 0;
  std::string name;
  int32_t points = 0;
  bool operator==(const HallPlace&) const = default;
};

/// One past season: its number, its first and last days ("YYYY-MM-DD").
struct Season {
  int64_t number = 0;
  std::string began, ended;
  std::vector<HallPlace> top_ten;
  bool operator==(const Season&) const = default;
};

/// The seasons of a hall-of-fame document, oldest first; nullopt when the
/// text is not one (bad JSON, another version, a field missing or of the
/// wrong type), with the reason in `problem` when one is given.
std::optional<std::vector<Season>> ParseHallOfFame(std::string_view json,
                                                   std::string* problem = nullptr);
std::string FormatHallOfFame(const std::vector<Season>& seasons);

}  // namespace vistrels
