#pragma once
// The sample game files built into the clue tool (generated from data/ by CMake).
#include <string_view>

namespace vistrels {

extern const std::string_view kSampleClueSource;     // data/clues.csv
extern const std::string_view kSampleConfiguration;  // data/door.cfg

}  // namespace vistrels
