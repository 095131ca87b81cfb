// The signals a call handles: SIGPIPE and SIGXFSZ ignored, the hang-up and
// stop signals ending the call in order once taken for it, terminals put back
// on fatal ones.
#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vistrels {
namespace {

// Everything the handlers touch is plain data written before it is marked
// active, so the handlers only read settled values and call
// async-signal-safe functions (write, tcsetattr, fcntl, sigaction, raise).
struct Slot {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  bool has_tty = false;
  termios tty{};
  int file_flags = -1;
  char exit_bytes[96] = {};
  size_t exit_length = 0;
};

constexpr int kSlots = 8;
Slot slots[kSlots];
volatile sig_atomic_t taken_for_call = 0;
volatile sig_atomic_t carrier_signal = 0;
std::atomic<bool> installed{false};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// What BBSes send to end a door (SIGHUP, then SIGTERM a few seconds later),
// and the interrupt and quit a pty's keys or a kill command give.
constexpr int kEndOfCallSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

void RestoreAll() {
  for (Slot& slot : slots) {
    if (!slot.active) continue;
    if (slot.exit_length > 0) {
      ssize_t ignored = write(slot.fd, slot.exit_bytes, slot.exit_length);
      (void)ignored;
    }
    if (slot.has_tty) tcsetattr(slot.fd, TCSANOW, &slot.tty);
    if (slot.file_flags != -1) fcntl(slot.fd, F_SETFL, slot.file_flags);
  }
}

void DieBy(int signal_number) {
  RestoreAll();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  // Blocked while the handler runs; delivered with the default action on return.
  raise(signal_number);
}

void OnFatalSignal(int signal_number) { DieBy(signal_number); }

// The first one ends the call; later ones find it ending already and must
// not cut its exit short (the drop file and the points are written last).
void OnEndOfCallSignal(int signal_number) {
  if (taken_for_call) {
    carrier_signal = 1;
    return;
  }
  DieBy(signal_number);
}

void Handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallProcessSignals() {
  if (installed.exchange(true)) return;
  Handle(SIGPIPE, SIG_IGN);
  // A file-size limit makes a write fail (EFBIG) like a full disk.
  Handle(SIGXFSZ, SIG_IGN);
  for (int signal_number : kEndOfCallSignals) Handle(signal_number, OnEndOfCallSignal);
  for (int signal_number : kFatalSignals) Handle(signal_number, OnFatalSignal);
  std::atexit(RestoreAll);
}

bool CarrierSignalReceived() { return carrier_signal != 0; }

void TakeEndOfCallSignals() {
  InstallProcessSignals();
  taken_for_call = 1;
}

int RegisterRestore(const TerminalRestore& restore) {
  InstallProcessSignals();
  for (int index = 0; index < kSlots; ++index) {
    Slot& slot = slots[index];
    if (slot.active) continue;
    slot.fd = restore.fd;
    slot.has_tty = restore.tty != nullptr;
    if (restore.tty) slot.tty = *restore.tty;
    slot.file_flags = restore.file_flags;
    slot.exit_length = std::min(restore.exit_bytes.size(), sizeof slot.exit_bytes);
    std::memcpy(slot.exit_bytes, restore.exit_bytes.data(), slot.exit_length);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.active = 1;
    return index;
  }
  return -1;
}

void UnregisterRestore(int slot) {
  if (slot >= 0 && slot < kSlots) slots[slot].active = 0;
}

}  // namespace vistrels
