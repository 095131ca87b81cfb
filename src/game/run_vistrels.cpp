// RunVistrels: the command line read, --help and --version answered, the
// real platform wired into a Door, and the exit status.
#include <memory>
#include <vector>

#include "display/error_reporter.h"
#include "door/command_line.h"
#include "dropfiles/caller_record.h"
#include "game/game.h"
#include "platform/errors.h"
#include "platform/monitor_server.h"
#include "platform/ncurses_terminal.h"
#include "platform/poll_input_wait.h"
#include "platform/port_line.h"
#include "platform/process_environment.h"
#include "platform/real_clock.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// A LOCAL call draws on the terminal the door was started from; a remote
// call only on the terminal VISTRELS_SYSOP_TTY names, else it runs headless.
std::unique_ptr<NcursesTerminal> OpenSysopTerminal(const Environment& environment) {
  if (Contains(UpperCase(environment.CommandTail()), "LOCAL"))
    return NcursesTerminal::OpenCurrent();
  std::string device = environment.GetOr("VISTRELS_SYSOP_TTY");
  if (!device.empty()) return NcursesTerminal::OpenDevice(device);
  return nullptr;
}

// The call on the real platform. What the door tells the sysop is kept until
// the sysop's terminal has been put back, then written on standard error.
int RunCall(Environment& environment, std::vector<std::string>& sysop_lines) {
  PortLine line(environment);
  PcScreen screen;
  RealClock clock;
  MonitorServer monitor(MonitorRunDirectory(environment));
  std::unique_ptr<NcursesTerminal> terminal = OpenSysopTerminal(environment);
  PollInputWait wait(line, terminal.get());
  wait.SetMonitor(&monitor);
  Door door(Platform{line, screen, terminal.get(), clock, wait, environment, &monitor});
  door.call.end_signalled = CarrierSignalReceived;
  door.call.open_local_terminal = [&]() -> SysopTerminal* {
    terminal = NcursesTerminal::OpenCurrent();
    wait.SetTerminal(terminal.get());
    return terminal.get();
  };
  door.report.tell_sysop = [&](const std::string& text) { sysop_lines.push_back(text); };
  double reply_wait = LeadingNumber(environment.GetOr("VISTRELS_ANSI_WAIT"));
  if (reply_wait > 0) door.call.ansi_reply_wait = reply_wait;
  ExitStatus status = VistrelsMain(door);
  if (terminal) terminal->LeaveShowing(screen);
  return status;
}

// A command line or setting the door cannot follow: said on standard error
// and in the error log (error 2, "Syntax Error"), before anything is opened.
int RefuseCommandLine(const std::string& fault) {
  WriteStandardError("vistrels: " + fault + "\n");
  LogFailure(RealClock(), Failure{ErrorNumber::kSyntaxError});
  return kExitCommandLine;
}

}  // namespace

int RunVistrels(int argc, char** argv) {
  // Before anything else and for good: a hang-up or termination signal that
  // comes at any moment of the call, its start and its exit included, ends
  // the call in order, local or remote, and later ones cannot cut that exit
  // short.
  TakeEndOfCallSignals();
  ProcessEnvironment process(argc, argv);
  CommandLine command_line = ParseCommandLine(process.Arguments());
  if (!command_line.fault.empty()) return RefuseCommandLine(command_line.fault);
  if (command_line.help) {
    WriteStandardOutput(UsageText());
    return kExitCallRan;
  }
  if (command_line.version) {
    DoorIdentity identity = GameIdentity();
    WriteStandardOutput(identity.title + identity.version + "\n");
    return kExitCallRan;
  }
  OverriddenEnvironment environment(process, command_line.old_tail, command_line.settings);
  std::string fault = CheckEnvironmentSettings(environment);
  if (!fault.empty()) return RefuseCommandLine(fault);
  std::vector<std::string> sysop_lines;
  int status = RunCall(environment, sysop_lines);
  for (const std::string& text : sysop_lines) WriteStandardError(text + "\n");
  return status;
}

}  // namespace vistrels
