#include <memory>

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

}  // namespace

int RunVistrels(int argc, char** argv) {
  InstallProcessSignals();
  ProcessEnvironment environment(argc, argv);
  PortLine line(environment);
  PcScreen screen;
  RealClock clock;
  MonitorServer monitor(MonitorRunDirectory(environment));
  std::unique_ptr<NcursesTerminal> terminal = OpenSysopTerminal(environment);
  PollInputWait wait(line, terminal.get());
  wait.SetMonitor(&monitor);
  Door door(Platform{line, screen, terminal.get(), clock, wait, environment, &monitor});
  door.open_local_terminal = [&]() -> SysopTerminal* {
    terminal = NcursesTerminal::OpenCurrent();
    wait.SetTerminal(terminal.get());
    return terminal.get();
  };
  double reply_wait = LeadingNumber(environment.GetOr("VISTRELS_ANSI_WAIT"));
  if (reply_wait > 0) door.ansi_reply_wait = reply_wait;
  try {
    VistrelsMain(door);
  } catch (const ProgramEnd&) {
  }
  return 0;
}

}  // namespace vistrels
