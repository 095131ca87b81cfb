// The monitor program's loop: draw the list or the watched screen, take the
// sysop's keys, wait for the terminal or a door, never longer than half a second.
#include "monitor/monitor_app.h"

#include <charconv>
#include <chrono>
#include <memory>

#include "monitor/attached_view.h"
#include "monitor/monitor_socket.h"
#include "monitor/node_list.h"
#include "platform/ncurses_terminal.h"

namespace vistrels {
namespace {

// Bounds the wait so that the list is updated and an expired notice leaves the own line even when
// no descriptor becomes readable.
constexpr double kLongestWait = 0.5;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::optional<int> NodeNumber(const std::string& text) {
  int node = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), node);
  // The whole text must be one number that fits an int: "12" gives 12, while "", "12a", "-3" and
  // an overflowing number give nullopt.
  if (error != std::errc{} || end != text.data() + text.size() || node < 0) return std::nullopt;
  return node;
}

// The program is in one of two modes, told by view_: null shows the node list, set shows a watched
// call. Each pass of Run updates, draws, takes keys and waits for the current mode.
class MonitorProgram {
 public:
  explicit MonitorProgram(const MonitorOptions& options)
      : options_(options), list_(options.run_directory) {}
  /// Starts watching the node the command line names, if any: false when it
  /// cannot be reached (the reason is then the message).
  bool Start();
  MonitorEnd Run(NcursesTerminal& terminal);
  const std::string& Message() const { return message_; }

 private:
  bool Watch(int node);
  void Draw(double now);
  // Returns false when the program is to end.
  bool TakeKeys(double now);
  bool ListKey(const std::string& key);
  void Wait();

  // Held by reference, so the options must outlive the program, as they do in RunMonitor.
  const MonitorOptions& options_;
  // Null until Run sets it; Start comes earlier, so Watch must not use it.
  NcursesTerminal* terminal_ = nullptr;
  NodeList list_;
  PcScreen list_screen_, watched_screen_;
  // Draws onto watched_screen_ by reference, so it is declared after that screen and destroyed
  // before it.
  std::unique_ptr<AttachedView> view_;
  std::string message_;
  // Digits typed in a row in the list; another list key starts the number afresh.
  std::string typed_node_;
};

bool MonitorProgram::Watch(int node) {
  view_ = std::make_unique<AttachedView>(node, watched_screen_);
  // Without this the previous call's picture would show until the door sends the new one.
  watched_screen_.ClearAll(0x07);  // the bells rung so far stay counted
  if (view_->Attach(NodeSocketPath(options_.run_directory, node))) return true;
  // The reason is copied out before the view that holds it goes; the list then shows it.
  message_ = view_->EndReason();
  view_.reset();
  return false;
}

void MonitorProgram::Draw(double now) {
  if (view_) {
    terminal_->SetOwnLine(view_->OwnLine(now));
    terminal_->Render(watched_screen_);
  } else {
    DrawNodeList(list_screen_, list_, now, message_);
    // Removes the own line that a watched call left behind.
    terminal_->SetOwnLine("");
    terminal_->Render(list_screen_);
  }
}

bool MonitorProgram::ListKey(const std::string& key) {
  if (key == "q" || key == "Q" || key == "\x1b") return false;
  // Arrow keys come as a NUL and a scan code. The length 2 is needed because a plain literal would
  // end at the NUL.
  if (key == std::string("\0\x48", 2)) list_.MoveSelection(-1);
  if (key == std::string("\0\x50", 2)) list_.MoveSelection(1);
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
    typed_node_ += key;
    // The selection follows each digit: "1" then "2" asks for node 1, then node 12. A number too
    // large for an int leaves the selection alone.
    if (auto node = NodeNumber(typed_node_)) list_.SelectNode(*node);
    return true;
  }
  // A negative SelectedNode means there is nothing to watch.
  if (key == "\r" && list_.SelectedNode() >= 0) {
    message_.clear();
    Watch(list_.SelectedNode());
  }
  typed_node_.clear();
  return true;
}

bool MonitorProgram::TakeKeys(double now) {
  // Takes keys until none is left, testing view_ anew for each, so keys typed after Enter already
  // go to the call just opened.
  for (std::string key; !(key = terminal_->ReadKey()).empty();) {
    if (!view_) {
      if (!ListKey(key)) return false;
    } else if (view_->HandleKey(key, now) == ViewAction::kDetach) {
      view_.reset();
      // A node named on the command line has no list to return to, so detaching ends the program.
      if (options_.node) return false;
    }
  }
  return !terminal_->HungUp();
}

void MonitorProgram::Wait() {
  // A key already read into the buffer would not make the descriptor readable, and waiting would
  // hold it up.
  if (terminal_->KeyBuffered()) return;
  std::vector<int> fds = view_ ? std::vector<int>{view_->PollFd()} : list_.PollFds();
  fds.push_back(terminal_->PollFd());
  WaitForReadable(fds, kLongestWait);
}

bool MonitorProgram::Start() { return !options_.node || Watch(*options_.node); }

MonitorEnd MonitorProgram::Run(NcursesTerminal& terminal) {
  terminal_ = &terminal;
  for (;;) {
    double now = SteadySeconds();
    // Update comes before the Ended test so that a final kEnd frame can supply the reason.
    if (view_) view_->Update(now);
    if (view_ && view_->Ended()) {
      message_ = view_->EndReason();
      view_.reset();
      if (options_.node) return {0, message_};
    }
    // Tested again because the view may have just ended; the list is then fresh before it is drawn
    // in this same pass.
    if (!view_) list_.Update(now);
    Draw(now);
    if (!TakeKeys(now)) return {};
    Wait();
  }
}

}  // namespace

MonitorArguments ParseMonitorArguments(const std::vector<std::string>& arguments) {
  MonitorOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h" || argument == "--help") {
      options.help = true;
    } else if (argument == "--run-dir" && i + 1 < arguments.size()) {
      // Takes the next argument as the value and skips it. A last "--run-dir" without one falls
      // through to the error.
      options.run_directory = arguments[++i];
    } else if (argument.rfind("--run-dir=", 0) == 0) {
      // 10 is the length of "--run-dir=".
      options.run_directory = argument.substr(10);
    } else if (auto node = NodeNumber(argument); node && !options.node) {
      options.node = node;
    } else {
      // A second node number ends here too: "3 4" is refused at '4'.
      return {std::nullopt, "vistrels-monitor: unexpected argument '" + argument + "'"};
    }
  }
  return {options, ""};
}

std::string MonitorUsage() {
  return "Usage: vistrels-monitor [--run-dir DIR] [NODE]\n"
         "Lists the live Vistrels calls, or watches NODE's sysop screen.\n"
         "The run directory is DIR, else $VISTRELS_RUN_DIR, else ./run.\n"
         "In the list: Up/Down or the node number choose, Enter watches, Q quits.\n"
         "Watching: every sysop key works as on the console (F5, the shell, excepted);\n"
         "Ctrl-] detaches and leaves the call running, Ctrl-T takes the keyboard.\n"
         "The monitor's own line shows on a 26th row when the terminal has one.\n";
}

MonitorEnd RunMonitor(const MonitorOptions& options) {
  MonitorProgram program(options);
  // Runs before the terminal is opened, so a call that cannot be reached ends with status 1
  // without the screen being taken over.
  if (!program.Start()) return {1, program.Message()};
  std::unique_ptr<NcursesTerminal> terminal = NcursesTerminal::OpenCurrent();
  if (!terminal) return {1, "vistrels-monitor: needs a terminal (with $TERM set)"};
  return program.Run(*terminal);
}

}  // namespace vistrels
