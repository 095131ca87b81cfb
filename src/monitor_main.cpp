// vistrels-monitor: the sysop's view of every node.
#include <cstdio>
#include <string>
#include <vector>

#include "monitor/monitor_app.h"
#include "monitor/monitor_socket.h"
#include "platform/process_environment.h"
#include "platform/signals.h"

// Parses the arguments, settles the run directory, runs the monitor and returns its status. Bad
// arguments print the error and usage to stderr and exit with 2; a request for help exits with 0.
int main(int argc, char** argv) {
  using namespace vistrels;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  MonitorArguments parsed = ParseMonitorArguments(arguments);
  std::optional<MonitorOptions>& options = parsed.options;
  if (!options) {
    std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), MonitorUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(MonitorUsage().c_str(), stdout);
    return 0;
  }
  // The monitor's one setting from the environment: the door's run directory.
  ProcessEnvironment environment(argc, argv);
  // A directory given in the arguments wins; the environment, then the default, is consulted only
  // when it is empty.
  if (options->run_directory.empty())
    options->run_directory = MonitorRunDirectory(environment.GetOr("VISTRELS_RUN_DIR"));
  InstallProcessSignals();
  MonitorEnd end = RunMonitor(*options);
  if (!end.farewell.empty())
    std::fprintf(end.status == 0 ? stdout : stderr, "%s\n", end.farewell.c_str());
  return end.status;
}
