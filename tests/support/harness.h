// The scripted-session harness: a whole Door on fakes in a temporary
// directory (DoorFixture).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "door/call_end.h"
#include "door/door.h"
#include "support/map_environment.h"
#include "support/output_fixture.h"

namespace vistrels::testing {

/// The settings a door reads at start from this command line (its arguments
/// split at blanks) over this environment; a refused setting fails the test.
Settings SettingsFromCommandLine(const std::string& command_line, const Environment& environment);

/// A Door built on fakes in a temporary directory: the scripted-session
/// harness. Queue the caller's bytes with line.Receive and the sysop's keys
/// with terminal.Press, run the entry under test to its end (RunCall for the
/// door's start and way out, RunToEnd for a part that ends the call), then
/// look at line.sent, screen and the files in dir.
struct DoorFixture : FakeDevices {
  DoorFixture();

  FakeInputWait wait{clock, line, terminal};
  FakeNodeLocks node_locks;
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

  /// Runs body; when it ends the call (a ProgramEnd or a RuntimeError), runs
  /// the one way out with that end and returns the end.
  std::optional<CallEnd> EndOf(const std::function<void()>& body);
  /// Runs body; true when it ended the call, then gone its way out.
  bool RunToEnd(const std::function<void()>& body) { return EndOf(body).has_value(); }

  /// The door's start, then `play` in the game's place (not reached when the
  /// start ends the call), then the one way out; returns the exit status.
  ExitStatus RunCall(const std::function<CallEnd()>& play);
};

}  // namespace vistrels::testing
