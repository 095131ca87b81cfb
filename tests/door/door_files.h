#pragma once
#include <string>
#include <vector>

#include "support/door_sys_fixture.h"
#include "support/harness.h"

namespace vistrels::testing {

std::string JoinCrLf(const std::vector<std::string>& lines);

/// A door configuration file naming the drop file, with optional extra lines.
std::string ConfigFile(const std::string& drop_file, const std::vector<std::string>& extra = {});

/// Writes DOOR.CFG and DOOR.SYS into the fixture's directory and sets the
/// door's settings from the command line "DOOR.CFG /FD" plus options (set
/// the environment first).
void PrepareDoorSysCall(DoorFixture& fixture, const std::string& options = "",
                        std::vector<std::string> door_sys = SampleDoorSysLines());

}  // namespace vistrels::testing
