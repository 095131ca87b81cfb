// vistrels-monitor: the sysop's view of every node.
#include <cstdio>
#include <string>
#include <vector>

#include "monitor/monitor_app.h"
#include "platform/monitor_socket.h"
#include "platform/process_environment.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  using namespace vistrels;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  std::optional<MonitorOptions> options = ParseMonitorArguments(arguments, error);
  if (!options) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), MonitorUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(MonitorUsage().c_str(), stdout);
    return 0;
  }
  ProcessEnvironment environment(argc, argv);
  if (options->run_directory.empty()) options->run_directory = MonitorRunDirectory(environment);
  InstallProcessSignals();
  std::string farewell;
  int status = RunMonitor(*options, farewell);
  if (!farewell.empty()) std::fprintf(status == 0 ? stdout : stderr, "%s\n", farewell.c_str());
  return status;
}
