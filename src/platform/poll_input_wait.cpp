/*
 * Flushes the caller's line, then sleeps until that line or the sysop's terminal has input, a
 * carrier signal arrives or the time runs out.
 */
#include "platform/poll_input_wait.h"

#include <errno.h>
#include <poll.h>

#include <chrono>

#include "platform/signals.h"

namespace vistrels {

void PollInputWait::WaitForInput(double max_seconds) {
  line_.Flush();  // the caller sees the whole screen before the door waits
  // Keys already buffered would not wake poll.
  if (line_.InputBuffered() || (terminal_ && terminal_->KeyBuffered())) return;
  pollfd entries[2];
  nfds_t count = 0;
  for (int fd : {line_.PollFd(), terminal_ ? terminal_->PollFd() : -1}) {
    if (fd >= 0) entries[count++] = pollfd{fd, POLLIN, 0};
  }
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::duration<double>(max_seconds > 0 ? max_seconds : 0);
  for (;;) {
    // Rounded up, so a last 0.4 ms sleeps 1 ms instead of spinning on zero timeouts.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) left = 0;
    int ready = poll(entries, count, static_cast<int>(left));
    if (ready >= 0 || errno != EINTR || CarrierSignalReceived()) return;
  }
}

}  // namespace vistrels
