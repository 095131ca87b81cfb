// The sample clue source and configuration built into the clue tool (made
// from data/ by cmake/sample_files.cmake).
#pragma once
// The sample game files built into the clue tool (generated from data/ by CMake).
#include <string_view>

namespace vistrels {

extern const std::string_view kSampleClueSource;     // data/clues.csv
extern const std::string_view kSampleConfiguration;  // data/door.cfg

}  // namespace vistrels
