// The scripted-session harness: a Door on fakes in a temporary directory
// (DoorFixture) and the helpers the tests share.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "display/door_state.h"
#include "platform/environment.h"
#include "support/fakes.h"
#include "support/map_environment.h"

namespace vistrels::testing {

/// A fresh temporary directory that is the working directory while it lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  /// Writes a file (relative names land in the directory).
  void Write(const std::string& name, const std::string& bytes) const;
  /// The file's bytes, or "" when missing.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

/// A Door built on fakes in a temporary directory: the scripted-session
/// harness. Queue the caller's bytes with line.Receive and the sysop's keys
/// with terminal.Press, run the entry under test to its ProgramEnd, then
/// look at line.sent, screen and the files in dir.
struct DoorFixture {
  DoorFixture();

  FakeClock clock;
  FakeLine line{clock};
  PcScreen screen;
  FakeTerminal terminal{clock};
  FakeInputWait wait{clock, line, terminal};
  MapEnvironment environment;
  TempDir dir;
  Door door;
  /// The lines the door told the sysop on standard error.
  std::vector<std::string> told;

  /// A remote ANSI colour call with the line open and the local screen on.
  void MakeRemoteCall();
  /// A local call (LOCAL option): nothing goes to the line.
  void MakeLocalCall();
  /// Runs body; true when it ended the program (threw ProgramEnd).
  bool RunToEnd(const std::function<void()>& body);

  /// The characters of a PcScreen row, 80 of them.
  std::string Row(int row) const;
  /// The bytes sent to the caller since the last call of TakeSent.
  std::string TakeSent();
};

/// Text of a PcScreen row.
std::string ScreenRow(const PcScreen& screen, int row);

}  // namespace vistrels::testing
