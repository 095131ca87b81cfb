// The sample DOOR.SYS of tests/fixtures/door.sys, the one drop file that the
// C++ and the Python tests both hand the door.
#pragma once
#include <string>
#include <vector>

namespace vistrels::testing {

/// The 52 lines of tests/fixtures/door.sys; change lines by index 1-52.
/// Index 0 is unused so that index n is line n.
std::vector<std::string> SampleDoorSysLines();

}  // namespace vistrels::testing
