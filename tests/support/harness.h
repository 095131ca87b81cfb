// The scripted-session harness: a whole Door on fakes in a temporary
// directory (DoorFixture).
#pragma once
#include <string>

#include "door/door.h"
#include "support/map_environment.h"
#include "support/output_fixture.h"

namespace vistrels::testing {

/// The settings a door reads at start from this command line (its arguments
/// split at blanks) over this environment; a refused setting fails the test.
Settings SettingsFromCommandLine(const std::string& command_line, const Environment& environment);

/// A Door built on fakes in a temporary directory: the scripted-session
/// harness. Queue the caller's bytes with line.Receive and the sysop's keys
/// with terminal.Press, run the entry under test to its ProgramEnd, then
/// look at line.sent, screen and the files in dir.
struct DoorFixture : FakeDevices {
  DoorFixture();

  FakeInputWait wait{clock, line, terminal};
  MapEnvironment environment;
  Door door;

  /// A remote ANSI colour call with the line open and the local screen on.
  void MakeRemoteCall();
  /// A local call (LOCAL option): nothing goes to the line.
  void MakeLocalCall();
  /// The door's settings from a command line (its arguments split at blanks)
  /// over `environment`, as the door reads them at start: set the variables
  /// and write the files the command line names first.
  void UseCommandLine(const std::string& command_line);
};

}  // namespace vistrels::testing
