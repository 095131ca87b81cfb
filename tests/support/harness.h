// The scripted-session harness: a whole Door on fakes in a temporary
// directory (DoorFixture).
#pragma once
#include <string>

#include "door/door.h"
#include "platform/environment.h"
#include "support/map_environment.h"
#include "support/output_fixture.h"

namespace vistrels::testing {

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
};

}  // namespace vistrels::testing
