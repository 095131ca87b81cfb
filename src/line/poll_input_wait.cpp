// InputWait on poll(): the line, the keyboard and the monitors waited on at
// once, without burning the CPU.
#include "line/poll_input_wait.h"

#include <errno.h>
#include <poll.h>

#include <chrono>

#include "platform/signals.h"

namespace vistrels {
namespace {

// True when the monitors' descriptor is the only one with something to do.
bool OnlyMonitorReady(const pollfd* entries, nfds_t count, int monitor_fd) {
  if (monitor_fd < 0) return false;
  for (nfds_t i = 0; i < count; ++i)
    if (entries[i].revents != 0 && entries[i].fd != monitor_fd) return false;
  return true;
}

// The line and the terminal skip their reads until the next wait when the
// poll saw nothing on their descriptors.
void TellWhatWasQuiet(Line& line, SysopTerminal* terminal, const pollfd* entries, nfds_t count) {
  int line_fd = line.PollFd(), terminal_fd = terminal ? terminal->PollFd() : -1;
  for (nfds_t i = 0; i < count; ++i) {
    if (entries[i].revents != 0) continue;
    if (entries[i].fd == line_fd) line.SetNothingToRead(true);
    if (entries[i].fd == terminal_fd) terminal->SetNothingToRead(true);
  }
}

}  // namespace

void PollInputWait::WaitForInput(double max_seconds) {
  line_.Flush();  // the caller sees the whole screen before the door waits
  if (line_.InputBuffered() || (terminal_ && terminal_->KeyBuffered())) return;
  if (monitor_ && monitor_->KeyBuffered()) return;
  pollfd entries[3];
  nfds_t count = 0;
  int monitor_fd = monitor_ ? monitor_->PollFd() : -1;
  for (int fd : {line_.PollFd(), terminal_ ? terminal_->PollFd() : -1, monitor_fd}) {
    if (fd >= 0) entries[count++] = pollfd{fd, POLLIN, 0};
  }
  line_.SetNothingToRead(false);
  if (terminal_) terminal_->SetNothingToRead(false);
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration<double>(max_seconds > 0 ? max_seconds : 0);
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) left = 0;
    int ready = poll(entries, count, static_cast<int>(left));
    if (ready >= 0) TellWhatWasQuiet(line_, terminal_, entries, count);
    if (ready == 0) return;
    if (ready < 0) {
      if (errno != EINTR || CarrierSignalReceived()) return;
      continue;
    }
    if (!OnlyMonitorReady(entries, count, monitor_fd)) return;
    monitor_->Service();
    if (monitor_->KeyBuffered()) return;
  }
}

}  // namespace vistrels
