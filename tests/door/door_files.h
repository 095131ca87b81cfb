#pragma once
#include <string>
#include <vector>

#include "support/harness.h"

namespace vistrels::testing {

/// The 52 lines of a DOOR.SYS as a BBS writes it; change lines by index 1-52.
/// Index 0 is unused so that index n is line n.
std::vector<std::string> SampleDoorSysLines();
std::string JoinCrLf(const std::vector<std::string>& lines);

/// A door configuration file naming the drop file, with optional extra lines.
std::string ConfigFile(const std::string& drop_file, const std::vector<std::string>& extra = {});

/// Writes DOOR.CFG and DOOR.SYS into the fixture's directory and sets the
/// door's settings from the command line "DOOR.CFG /FD" plus options (set
/// the environment first).
void PrepareDoorSysCall(DoorFixture& fixture, const std::string& options = "",
                        std::vector<std::string> door_sys = SampleDoorSysLines());

}  // namespace vistrels::testing
