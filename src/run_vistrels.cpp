// RunVistrels: the command line read, --help and --version answered, the
// real platform wired into a Door, and the exit status.
#include "run_vistrels.h"

#include <memory>
#include <string>
#include <vector>

#include "display/error_reporter.h"
#include "display/failure_words.h"
#include "dropfiles/caller_record.h"
#include "game/game.h"
#include "line/poll_input_wait.h"
#include "line/port_line.h"
#include "monitor/monitor_server.h"
#include "monitor/node_lock_file.h"
#include "platform/caller_stderr.h"
#include "platform/errors.h"
#include "platform/ncurses_terminal.h"
#include "platform/process_environment.h"
#include "platform/real_clock.h"
#include "platform/signals.h"
#include "platform/standard_streams.h"
#include "platform/system_log.h"
#include "settings/command_line.h"
#include "settings/settings.h"

namespace vistrels {
namespace {

constexpr const char* kLicenceLine =
    "Copyright (c) 2026 The Vistrels developers. Released under the MIT licence.\n";

// A LOCAL game draws on the terminal the door was started from; a remote
// call only on the terminal VISTRELS_SYSOP_TTY names, else it runs headless.
std::unique_ptr<NcursesTerminal> OpenSysopTerminal(const Settings& settings) {
  std::unique_ptr<NcursesTerminal> terminal;
  if (settings.tail.local_game) {
    terminal = NcursesTerminal::OpenCurrent();
  } else if (!settings.sysop_tty.empty()) {
    terminal = NcursesTerminal::OpenDevice(settings.sysop_tty);
  }
  if (terminal) terminal->UseShell(settings.shell);
  return terminal;
}

// The descriptors the caller's line is on, for the BBS's connection on stdio.
std::vector<int> CallersDescriptors(const Settings& settings, const CallerRecord& caller) {
  if (settings.tail.local_game || !settings.tail.fossil) return {};
  return {0, 1, caller.handed_over_descriptor};  // stdin, stdout
}

// Where the caller is shown the line of a start that failed: standard error
// when it is the caller's line, else the BBS's connection on stdout.
void TellCaller(const Settings& settings, bool stderr_is_callers, std::string_view text) {
  std::string line = std::string(text) + "\r\n";
  if (stderr_is_callers) {
    WriteStandardError(line);
  } else if (settings.tail.fossil && !settings.tail.local_game) {
    WriteStandardOutput(line);
  }
}

// The failures' words to the system log; the sysop's lines kept for standard
// error, or to the system log where that is the caller's line; the caller's
// one line of a failed start, once.
void TellOnThisSystem(Door& door, const Settings& settings, std::vector<std::string>& sysop_lines) {
  auto system_log = [&door, &settings](const std::string& text) {
    int node = door.caller.node_number > 0 ? door.caller.node_number : settings.node.value_or(0);
    if (settings.system_log) WriteSystemLog(node, text);
  };
  auto stderr_is_callers = [&door, &settings] {
    return StandardErrorIsCallersLine(CallersDescriptors(settings, door.caller));
  };
  door.report.system_log = system_log;
  door.report.tell_sysop = [=, &sysop_lines](const std::string& text) {
    if (stderr_is_callers()) {
      system_log(text.substr(text.starts_with(kSysopLinePrefix) ? kSysopLinePrefix.size() : 0));
    } else {
      sysop_lines.push_back(text);
    }
  };
  door.report.tell_caller = [=, &settings, told = false](std::string_view text) mutable {
    if (!told) TellCaller(settings, stderr_is_callers(), text);
    told = true;
  };
}

// The call on the real platform. What the door tells the sysop is kept until
// the sysop's terminal has been put back, then written on standard error;
// where that is the caller's line it goes to the system log instead.
int RunCall(const Settings& settings, std::vector<std::string>& sysop_lines) {
  PortLine line(settings.port);
  PcScreen screen;
  RealClock clock;
  std::string run_directory = MonitorRunDirectory(settings.run_directory);
  MonitorServer monitor(run_directory);
  NodeLockFiles node_locks(run_directory);
  std::unique_ptr<NcursesTerminal> terminal = OpenSysopTerminal(settings);
  PollInputWait wait(line, terminal.get());
  wait.SetMonitor(&monitor);
  Door door(Platform{line, screen, terminal.get(), clock, wait, &monitor, &node_locks});
  door.settings = settings;
  door.call.end_signalled = CarrierSignalReceived;
  door.call.open_local_terminal = [&]() -> SysopTerminal* {
    terminal = NcursesTerminal::OpenCurrent();
    if (terminal) terminal->UseShell(settings.shell);
    wait.SetTerminal(terminal.get());
    return terminal.get();
  };
  TellOnThisSystem(door, settings, sysop_lines);
  if (settings.ansi_reply_wait) door.call.ansi_reply_wait = *settings.ansi_reply_wait;
  ExitStatus status = VistrelsMain(door);
  if (terminal) terminal->LeaveShowing(screen);
  return status;
}

// A command line or setting the door cannot follow: said on standard error
// and in the error log (error 2, "Syntax Error"), before anything is opened.
int RefuseCommandLine(const std::string& fault) {
  ExitReport report;
  report.system_log = [](const std::string& text) { WriteSystemLog(0, text); };
  if (StandardErrorIsCallersLine({})) {
    report.system_log(fault);
    WriteStandardError(std::string(kStartFailedLine) + "\r\n");
  } else {
    WriteStandardError("vistrels: " + fault + "\n");
  }
  LogFailure(RealClock(), report, Failure{ErrorNumber::kSyntaxError});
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
    WriteStandardOutput(identity.title + identity.version + "\n" + kLicenceLine);
    return kExitCallRan;
  }
  SettingsRead read = ReadSettings(command_line, process);
  if (!read.fault.empty()) return RefuseCommandLine(read.fault);
  std::vector<std::string> sysop_lines;
  int status = RunCall(read.settings, sysop_lines);
  for (const std::string& text : sysop_lines) WriteStandardError(text + "\n");
  return status;
}

}  // namespace vistrels
