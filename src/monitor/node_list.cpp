// Keeping the list of live calls up to date and drawing it as a page.
#include "monitor/node_list.h"

#include <algorithm>
#include <cstdio>

#include "monitor/monitor_socket.h"
#include "terminal/caller_charset.h"

namespace vistrels {
namespace {

// Holds one connection per node socket, with the summary last received on it, and turns these into
// a page of rows. Update does the changing work: at most once a second it looks for new sockets,
// then it takes in waiting frames, drops closed connections and repairs the selection. Calls and
// DrawNodeList only read that state, so a page is as fresh as the last Update. Entries stay sorted
// by node, which gives both the row order and the steps of MoveSelection.
constexpr double kScanInterval = 1.0;
constexpr int kFirstListRow = 4, kLastListRow = 22;
constexpr size_t kListRows = kLastListRow - kFirstListRow + 1;

constexpr uint8_t kTitle = 0x1F, kHeading = 0x0E, kPlain = 0x07, kSelected = 0x70, kKeys = 0x0B;

// More calls than rows: the page that keeps the chosen call in view, the
// last rows filled.
size_t FirstShown(const std::vector<ListedCall>& calls, int selected_node) {
  if (calls.size() <= kListRows) return 0;
  auto at = std::find_if(calls.begin(), calls.end(), [selected_node](const ListedCall& call) {
    return call.node == selected_node;
  });
  // The selected call may be absent from `calls`, since Calls leaves out entries without a
  // summary; the first page is shown then.
  size_t index = at == calls.end() ? 0 : static_cast<size_t>(at - calls.begin());
  // Integer division rounds down to a page start, and the minimum keeps the last page full. With
  // 45 calls and 19 rows, index 20 gives 19, while index 40 gives 38, cut to 26.
  return std::min(index / kListRows * kListRows, calls.size() - kListRows);
}

void Text(PcScreen& screen, int row, int column, uint8_t attr, const std::string& text) {
  // Columns count from 1, and text past the right edge is cut rather than wrapped.
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= PcScreen::kColumns; ++i)
    screen.Put(row, column + static_cast<int>(i), {static_cast<uint8_t>(text[i]), attr});
}

void Fill(PcScreen& screen, int row, uint8_t attr) {
  Text(screen, row, 1, attr, std::string(PcScreen::kColumns, ' '));
}

std::string CallRow(const ListedCall& call) {
  char row[96];
  // The precisions cut by bytes, so the texts must already be CP437, one byte a character. Even
  // three 11-character numbers make 94 characters, which fit the buffer with the terminator.
  std::snprintf(row, sizeof row, " %4d   %-25.25s %4d   %-27.27s %5d", call.node,
                Narrow(call.summary.caller).c_str(), call.summary.time_left,
                Narrow(call.summary.activity).c_str(), call.idle_seconds);
  return row;
}

}  // namespace

std::string Narrow(const std::string& utf8) { return Utf8ToCp437().Decode(utf8); }

void NodeList::Scan() {
  std::vector<int> nodes = ListNodeSockets(run_directory_, &problem_);
  for (int node : nodes) {
    bool known = std::any_of(entries_.begin(), entries_.end(),
                             [node](const auto& entry) { return entry->node == node; });
    if (known) continue;
    auto entry = std::make_unique<Entry>();
    entry->node = node;
    // A node that cannot be reached is not kept, so it stays unknown and the next scan tries it
    // again.
    if (entry->connection.Connect(NodeSocketPath(run_directory_, node)))
      entries_.push_back(std::move(entry));
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const auto& a, const auto& b) { return a->node < b->node; });
}

void NodeList::Update(double now) {
  // last_scan_ starts far in the past, so the first Update scans at once.
  if (now - last_scan_ >= kScanInterval) {
    last_scan_ = now;
    Scan();
  }
  for (auto& entry : entries_)
    for (const Frame& frame : entry->connection.Receive())
      if (frame.type == static_cast<char>(FrameType::kInfo)) {
        entry->summary = DecodeSummary(frame.payload);
        entry->summary_at = now;
      }
  // Erased only after the frames are read. If the node's socket is still there, a later scan
  // connects anew.
  std::erase_if(entries_, [](const auto& entry) { return entry->connection.Closed(); });
  // When the selected call has gone, the lowest node takes its place.
  if (SelectedNode() == -1 && !entries_.empty()) selected_node_ = entries_.front()->node;
}

std::vector<ListedCall> NodeList::Calls(double now) const {
  std::vector<ListedCall> calls;
  for (const auto& entry : entries_) {
    if (entry->summary_at < 0) continue;
    // Whole seconds only: 40 idle seconds received at 100.0 show as 42 at 102.7.
    int since = static_cast<int>(now - entry->summary_at);
    calls.push_back({entry->node, entry->summary, entry->summary.idle_seconds + since});
  }
  return calls;
}

std::vector<int> NodeList::PollFds() const {
  std::vector<int> fds;
  for (const auto& entry : entries_) fds.push_back(entry->connection.PollFd());
  return fds;
}

void NodeList::MoveSelection(int by) {
  // Without this, the upper bound of the clamp below would be -1, under its lower bound.
  if (entries_.empty()) return;
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [this](const auto& entry) { return entry->node == selected_node_; });
  int index = at == entries_.end() ? 0 : static_cast<int>(at - entries_.begin());
  index = std::clamp(index + by, 0, static_cast<int>(entries_.size()) - 1);
  selected_node_ = entries_[static_cast<size_t>(index)]->node;
}

void NodeList::SelectNode(int node) {
  for (const auto& entry : entries_)
    if (entry->node == node) selected_node_ = node;
}

// selected_node_ can still name a call that has ended, so it counts only while an entry has that
// number.
int NodeList::SelectedNode() const {
  for (const auto& entry : entries_)
    if (entry->node == selected_node_) return selected_node_;
  return -1;
}

void DrawNodeList(PcScreen& screen, const NodeList& list, double now, const std::string& message) {
  screen.ClearAll(kPlain);
  Fill(screen, 1, kTitle);
  Text(screen, 1, 2, kTitle, "Vistrels monitor - live calls in " + list.RunDirectory());
  Text(screen, 3, 1, kHeading,
       " Node   Caller                    Left   Doing                        Idle");
  std::vector<ListedCall> calls = list.Calls(now);
  size_t first = FirstShown(calls, list.SelectedNode());
  size_t shown = std::min(calls.size() - first, kListRows);
  if (shown < calls.size())
    Text(screen, 2, 2, kPlain,
         "Calls " + std::to_string(first + 1) + "-" + std::to_string(first + shown) + " of " +
             std::to_string(calls.size()));
  int row = kFirstListRow;
  for (size_t i = first; i < first + shown; ++i) {
    bool selected = calls[i].node == list.SelectedNode();
    // The bar is filled first because the row's text may end before the right edge.
    if (selected) Fill(screen, row, kSelected);
    Text(screen, row++, 1, selected ? kSelected : kPlain, CallRow(calls[i]));
  }
  if (calls.empty()) {
    std::string why = list.Problem().empty() ? "No call is live." : list.Problem();
    Text(screen, kFirstListRow, 2, kPlain, why);
  }
  if (!message.empty()) Text(screen, 23, 2, kHeading, Narrow(message));
  Text(screen, 24, 2, kKeys, "Up/Down or the node number choose, Enter watches, Q quits.");
  Text(screen, 25, 2, kKeys, "Watching: Ctrl-] detaches, Ctrl-T takes the keyboard.");
  screen.ShowCursor(false);
}

}  // namespace vistrels
