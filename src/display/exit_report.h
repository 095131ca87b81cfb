// What the error reporter needs of a run: the start-up stage it names, the
// exit status it sets and where the sysop's one-line report goes.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

/// The program's exit status: 0 for a call that ran and ended without a
/// failure; 1 to 5 name what stopped the door before the call could start.
enum ExitStatus : int {
  kExitCallRan = 0,
  kExitConfiguration = 1,  // none named, missing, short, line 1 no known drop file
  kExitCommandLine = 2,    // an option or a setting not understood
  kExitDropFile = 3,       // the drop file missing, unreadable or refused
  kExitGameFiles = 4,      // data.inf or wexlan.usr
  kExitLine = 5,           // no caller: the line not open, /dev/null, at its end or
                           // without carrier; LOCAL with no terminal to play on
  kExitCallFailed = 6,     // a failure in the call or a file not written back on the way out
  kExitNodeBusy = 7,       // another call holds the node
};

/// While the door starts: what it is reading, named in the sysop's one-line
/// report of a failure, and the exit status such a failure gives.
struct StartupStage {
  ExitStatus status;
  std::string subject;  // "out.cfg line 1: drop file /bbs/node1/DOOR.SYS"
};

/// The error reporter's part of a run.
struct ExitReport {
  /// Set while the door starts; empty once the call runs.
  std::optional<StartupStage> startup;
  /// The status the program exits with.
  ExitStatus exit_status = kExitCallRan;
  /// Writes one line (without its end) for the sysop on standard error;
  /// unset: nowhere.
  std::function<void(const std::string&)> tell_sysop;
  /// Writes a failure's words to the system log; unset: nowhere.
  std::function<void(const std::string&)> system_log;
  /// Shows the caller one line at once when the start fails; unset: nowhere.
  std::function<void(std::string_view)> tell_caller;
  /// What the caller is told of a refused start in place of the neutral
  /// line (a door server's login refused, said why); empty: the neutral line.
  std::string caller_refusal;
};

}  // namespace vistrels
