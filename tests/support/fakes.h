// Fakes of the platform (clock, line, input wait, sysop terminal, node
// locks) that scripted sessions run the door on.
#pragma once
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "line/line.h"
#include "platform/clock.h"
#include "platform/input_wait.h"
#include "platform/node_lock.h"
#include "platform/sysop_terminal.h"

namespace vistrels::testing {

/// A clock that moves only when told or when the code waits.
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime start = {1996, 3, 1, 10, 0, 0, 0.0});
  LocalTime Now() const override;
  void Delay(double seconds) override;
  void Advance(double seconds) { elapsed_ += seconds; }
  void Set(int hour, int minute, int second);
  double Elapsed() const { return elapsed_; }
  double total_delay = 0;  // seconds the code waited through Delay

 private:
  LocalTime start_;
  double elapsed_ = 0;
};

/// Bytes or keys that become available at a moment of the fake clock.
struct Scheduled {
  double at;
  std::string bytes;
};

/// The caller's line: queued received bytes, a record of every send, a
/// carrier switch.
class FakeLine : public Line {
 public:
  explicit FakeLine(const FakeClock& clock) : clock_(clock) {}
  int Open(const PortSettings& settings) override;
  void Close() override {
    Flush();  // as a real line writes out what it collected
    open_ = false;
  }
  bool IsOpen() const override { return open_; }
  void PurgeInput() override;
  bool CharWaiting() override;
  int ReadChar() override;
  void Send(std::string_view bytes) override;
  /// Records the flush point: the length of `sent` at the flush.
  void Flush() override { flush_points.push_back(sent.size()); }
  bool NoCarrier() override { return open_ && !carrier; }
  int PollFd() const override { return -1; }
  /// With `buffers_input`, what is available counts as read into the line's
  /// buffer already, as a real line's block of the caller's bytes.
  bool InputBuffered() const override { return buffers_input && open_ && Available(); }
  void SetCharset(CallerCharset set) override { charset = set; }
  LineLogin Login() const override { return login; }

  /// Received bytes, available now or after `delay` seconds of fake time.
  void Receive(const std::string& bytes, double delay = 0);
  /// The earliest fake time at which more input becomes available, or -1.
  double NextInputAt() const;

  /// Bytes sent since the last Flush.
  size_t Unflushed() const {
    return sent.size() - (flush_points.empty() ? 0 : flush_points.back());
  }

  std::string sent;
  std::vector<size_t> flush_points;
  bool carrier = true;
  bool fossil_answers = true;
  bool buffers_input = false;
  int opens = 0, closes_seen = 0;
  size_t chars_read = 0;  // by ReadChar
  PortSettings last_settings;
  CallerCharset charset = CallerCharset::kCp437;
  /// What the line's protocol carried of the caller (a door server's login).
  LineLogin login;

 private:
  bool Available() const;
  const FakeClock& clock_;
  std::deque<Scheduled> incoming_;
  bool open_ = false;
};

/// The sysop's keyboard and the screen renders it was asked for.
class FakeTerminal : public SysopTerminal {
 public:
  explicit FakeTerminal(const FakeClock& clock) : clock_(clock) {}
  void Render(const PcScreen&) override { ++renders; }
  std::string ReadKey() override;
  int PollFd() const override { return -1; }
  void Suspend() override { ++suspends; }
  void Resume() override { ++resumes; }
  void RunShell() override {
    ++shells;
    if (on_shell) on_shell();
  }

  /// A key ("x", or "\0" + scan code), available after `delay` seconds.
  void Press(const std::string& key, double delay = 0);
  /// Extended key by scan code (e.g. 0x48 Up, 0x44 F10).
  void PressExtended(int scan_code, double delay = 0);
  double NextKeyAt() const;

  int renders = 0, suspends = 0, resumes = 0, shells = 0;
  /// Runs on every ReadKey, before the key is taken: lets a test act at a
  /// moment inside a wait.
  std::function<void()> on_read;
  /// Runs inside RunShell.
  std::function<void()> on_shell;

 private:
  const FakeClock& clock_;
  std::deque<Scheduled> keys_;
};

/// Waits by moving the fake clock up to the next scheduled input.
class FakeInputWait : public InputWait {
 public:
  FakeInputWait(FakeClock& clock, FakeLine& line, FakeTerminal& terminal)
      : clock_(clock), line_(line), terminal_(terminal) {}
  void WaitForInput(double max_seconds) override;
  int waits = 0;
  int unflushed_waits = 0;  // waits begun with output still unflushed

 private:
  FakeClock& clock_;
  FakeLine& line_;
  FakeTerminal& terminal_;
};

/// Node locks: the nodes other calls hold, or none to be had; the claims
/// the door made.
class FakeNodeLocks : public NodeLocks {
 public:
  NodeClaimResult Claim(int node) override {
    claimed.push_back(node);
    if (!unavailable.empty()) return {NodeClaim::kUnavailable, unavailable};
    if (busy.count(node)) return {NodeClaim::kBusy, "run/node" + std::to_string(node) + ".lock"};
    return {NodeClaim::kHeld, ""};
  }

  std::set<int> busy;
  std::string unavailable;  // not empty: every claim finds no lock, for this reason
  std::vector<int> claimed;
};

}  // namespace vistrels::testing
