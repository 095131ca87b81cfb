// The output side on fakes in a temporary directory (OutputFixture): what
// the display and bulletin tests draw on, with no Door; the fakes and
// readings every fixture shares.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "display/exit_report.h"
#include "display/output.h"
#include "dropfiles/caller_record.h"
#include "support/fakes.h"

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

/// The fake devices a fixture runs on, in a temporary directory, with what
/// the door told the sysop and the readings the tests share.
struct FakeDevices {
  FakeClock clock;
  FakeLine line{clock};
  PcScreen screen;
  FakeTerminal terminal{clock};
  TempDir dir;
  /// The lines the door told the sysop on standard error.
  std::vector<std::string> told;

  /// The characters of a PcScreen row, 80 of them.
  std::string Row(int row) const;
  /// The bytes sent to the caller since the last call of TakeSent.
  std::string TakeSent();
  /// Opens the line as a remote call does.
  void OpenLine();
};

/// A remote ANSI colour call's caller, the local screen on, and the live
/// state the call starts with.
void MakeRemoteCaller(CallerRecord& caller, CallState& live);
/// A local call's caller (nothing goes to the line) and its starting state.
void MakeLocalCaller(CallerRecord& caller, CallState& live);

/// The output side alone on fakes, with the error reporter's part: what the
/// display and bulletin tests draw on.
struct OutputFixture : FakeDevices {
  OutputFixture();

  CallerRecord caller;
  CallState live;
  DoorIdentity identity;
  Output out{{line, screen, &terminal, clock}, caller, live, identity};
  ExitReport report;

  /// A remote ANSI colour call with the line open and the local screen on.
  void MakeRemoteCall();
};

/// Text of a PcScreen row.
std::string ScreenRow(const PcScreen& screen, int row);

}  // namespace vistrels::testing
