// The door on the real platform: the wiring of the OS services into a Door.
#pragma once

namespace vistrels {

/// The program on the real platform: builds the Door from the command line
/// and runs VistrelsMain; returns the exit code.
int RunVistrels(int argc, char** argv);

}  // namespace vistrels
