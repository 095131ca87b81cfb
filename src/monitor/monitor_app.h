// The monitor program: the command line, the list of live calls, watching
// one of them, all on the sysop's terminal with the console's renderer.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vistrels {

/// What the command line asks for.
struct MonitorOptions {
  std::string run_directory;  // "" until set: VISTRELS_RUN_DIR, else ./run
  std::optional<int> node;    // watch this node at once
  bool help = false;
};

/// The arguments after the program name read: the options, or nullopt and
/// the error when they make no sense.
struct MonitorArguments {
  std::optional<MonitorOptions> options;
  std::string error;
};
MonitorArguments ParseMonitorArguments(const std::vector<std::string>& arguments);

/// The usage text.
std::string MonitorUsage();

/// How the program ended: the exit status and what to print once the
/// terminal is back (empty: nothing).
struct MonitorEnd {
  int status = 0;
  std::string farewell;
};

/// Runs the program on the terminal it was started from until the sysop
/// quits (or, for a node given on the command line, until the watch ends).
MonitorEnd RunMonitor(const MonitorOptions& options);

}  // namespace vistrels
