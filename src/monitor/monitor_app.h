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

/// Parses the arguments after the program name; nullopt, with the error in
/// `error`, when they make no sense.
std::optional<MonitorOptions> ParseMonitorArguments(const std::vector<std::string>& arguments,
                                                    std::string& error);

/// The usage text.
std::string MonitorUsage();

/// Runs the program on the terminal it was started from until the sysop
/// quits (or, for a node given on the command line, until the watch ends).
/// The exit status; `farewell` is what to print once the terminal is back.
int RunMonitor(const MonitorOptions& options, std::string& farewell);

}  // namespace vistrels
