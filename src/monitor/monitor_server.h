// The door's side of the sysop's monitors: a Unix socket per node in the run
// directory, the monitors connected to it, and the screen stream they get.
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "monitor/monitor_protocol.h"
#include "monitor/monitor_socket.h"
#include "monitor/sysop_monitor.h"

namespace vistrels {

/// Offers a call on "node<N>.sock" (mode 0600, in a directory only this
/// user can enter) and accepts a connecting process only when it runs as
/// this user or as root (SO_PEERCRED); there is no network listener. Every
/// write is non-blocking into a bounded queue: a monitor that falls behind
/// is dropped, never waited for. A stale socket left by a killed door (one
/// nobody answers on) is replaced; a live one is left alone. The socket is
/// removed when the server goes.
class MonitorServer : public SysopMonitor {
 public:
  /// Output a monitor may have waiting before it counts as fallen behind.
  static constexpr size_t kMaxQueued = 64 * 1024;
  static constexpr size_t kMaxMonitors = 16;
  /// More frames in a second than any sysop types (auto-repeat included):
  /// a monitor that sends them is broken or hostile, and is dropped.
  static constexpr int kMaxFramesPerSecond = 500;

  explicit MonitorServer(std::string run_directory) : run_directory_(std::move(run_directory)) {}
  ~MonitorServer() override;
  MonitorServer(const MonitorServer&) = delete;
  MonitorServer& operator=(const MonitorServer&) = delete;

  bool Offer(int node) override;
  void Publish(const PcScreen& screen, const CallSummary& summary) override;
  void Service() override;
  std::string ReadKey() override;
  bool KeyBuffered() const override { return !keys_.empty(); }
  int PollFd() const override { return events_.get(); }
  void Notice(const std::string& text) override;

  /// The socket's path once offered; why the offer failed otherwise.
  const std::string& SocketPath() const { return path_; }
  const std::string& FailureReason() const override { return failure_; }
  size_t MonitorCount() const { return monitors_.size(); }

 private:
  struct Monitor {
    OwnedFd fd;
    int id = 0;
    bool watching = false;
    bool view_only = false;  // watches but never holds the keyboard
    bool dropped = false;    // closed by the other end, failed or fallen behind
    bool wants_output_events = false;
    std::string queued;
    FrameReader reader;
    std::chrono::steady_clock::time_point second_began{};
    int frames_this_second = 0;
  };

  bool Fail(const std::string& reason);
  bool ReplaceStaleSocket();
  bool Listen();
  void AcceptAll();
  void Admit(OwnedFd fd);
  void ReadFrom(Monitor& monitor);
  bool WithinFrameRate(Monitor& monitor);
  void Handle(Monitor& monitor, const Frame& frame);
  void StartWatching(Monitor& monitor, bool view_only);
  void Send(Monitor& monitor, FrameType type, std::string_view payload);
  void Flush(Monitor& monitor);
  void WatchOutput(Monitor& monitor, bool wanted);
  void SendToWatchers(FrameType type, std::string_view payload);
  void HandKeyboardTo(int id);
  void RemoveDropped();
  Monitor* Holder();

  std::string run_directory_;
  std::string path_;
  std::string failure_;
  uint64_t socket_inode_ = 0;
  OwnedFd listener_;
  OwnedFd events_;  // epoll: the listener and every monitor
  std::vector<std::unique_ptr<Monitor>> monitors_;
  int next_id_ = 1;
  int holder_ = 0;  // id of the monitor that types; 0 none
  std::deque<std::string> keys_;
  PcScreen latest_;
  int bells_sent_ = 0;
  std::string summary_;  // the info payload monitors last got
};

}  // namespace vistrels
