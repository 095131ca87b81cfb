// The monitor program's list of live calls: one quiet connection to each
// node socket in the run directory, with the summary its door last sent.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "monitor/monitor_connection.h"
#include "monitor/monitor_protocol.h"
#include "terminal/pc_screen.h"

namespace vistrels {

/// A live call as the list shows it.
struct ListedCall {
  int node = 0;
  CallSummary summary;
  int idle_seconds = 0;  // the door's figure, counted on since it came
};

/// The calls live in a run directory. Times are seconds on a steady clock.
class NodeList {
 public:
  explicit NodeList(std::string run_directory) : run_directory_(std::move(run_directory)) {}
  /// Picks up new and ended calls (the directory is looked at once a
  /// second) and takes in the summaries that have come.
  void Update(double now);
  std::vector<ListedCall> Calls(double now) const;
  /// Descriptors to wait on for news.
  std::vector<int> PollFds() const;
  /// Why the run directory cannot be read, "" when it can.
  const std::string& Problem() const { return problem_; }
  const std::string& RunDirectory() const { return run_directory_; }

  /// The highlighted call: moved by Up and Down, set by typing its number.
  void MoveSelection(int by);
  void SelectNode(int node);
  /// The highlighted call's node, or -1 when the list is empty.
  int SelectedNode() const;

 private:
  struct Entry {
    int node = 0;
    MonitorConnection connection;
    CallSummary summary;
    double summary_at = -1;
  };
  void Scan();

  std::string run_directory_;
  std::string problem_;
  std::vector<std::unique_ptr<Entry>> entries_;
  double last_scan_ = -1e9;
  int selected_node_ = -1;
};

/// The UTF-8 text a door sends, as CP437 for the PC screen.
std::string Narrow(const std::string& utf8);

/// The list page on a PC screen: a title, one row per call (node, caller,
/// minutes left, what the caller is doing, idle seconds) with the selected
/// one highlighted, and the keys on rows 24 and 25.
void DrawNodeList(PcScreen& screen, const NodeList& list, double now, const std::string& message);

}  // namespace vistrels
