// InputWait on poll(): the line, the keyboard and the monitors waited on at
// once, without burning the CPU.
#pragma once
#include "line/line.h"
#include "monitor/sysop_monitor.h"
#include "platform/input_wait.h"
#include "platform/sysop_terminal.h"

namespace vistrels {

/// Waits with poll() on the caller's line and the sysop's terminal. Returns
/// at once when either already holds buffered input; sleeps through the
/// whole time when neither has a descriptor. A signal that ends the call
/// (SIGHUP, SIGTERM) ends the wait early; other signals do not. The sysop's
/// monitors are served while it waits; only a key from one ends the wait.
class PollInputWait : public InputWait {
 public:
  /// terminal may be nullptr (headless).
  PollInputWait(Line& line, SysopTerminal* terminal) : line_(line), terminal_(terminal) {}
  void WaitForInput(double max_seconds) override;
  /// Changes the terminal waited on (nullptr: none), e.g. once a local
  /// terminal has been opened part-way through the run.
  void SetTerminal(SysopTerminal* terminal) { terminal_ = terminal; }
  /// The monitors to serve while waiting (nullptr: none).
  void SetMonitor(SysopMonitor* monitor) { monitor_ = monitor; }

 private:
  Line& line_;
  SysopTerminal* terminal_;
  SysopMonitor* monitor_ = nullptr;
};

}  // namespace vistrels
