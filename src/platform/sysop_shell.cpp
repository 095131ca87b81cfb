// The sysop's shell: $SHELL (else /bin/sh) run on the terminal and waited
// for; hung up when the call ends.
#include "platform/sysop_shell.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/signals.h"

namespace vistrels {
namespace {

using std::chrono::milliseconds;

// How often the wait for the shell looks for the call's end, and how long a
// shell told to hang up gets before it is killed.
constexpr milliseconds kShellCheck{50};
constexpr milliseconds kHangUpGrace{1000};

[[noreturn]] void ExecShell(int terminal_fd, const char* shell) {
  for (int fd = 0; fd <= 2; ++fd) dup2(terminal_fd, fd);
  // Ignored signals stay ignored across exec; the shell gets the defaults.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  if (!*shell) shell = "/bin/sh";
  execl(shell, shell, static_cast<char*>(nullptr));
  execl("/bin/sh", "sh", static_cast<char*>(nullptr));
  _exit(127);
}

// A shell with job control makes its own group the terminal's foreground;
// take the terminal back in case it ended without handing it over.
void TakeForeground(int terminal_fd) {
  if (tcgetpgrp(terminal_fd) == -1 || tcgetpgrp(terminal_fd) == getpgrp()) return;
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  tcsetpgrp(terminal_fd, getpgrp());
  sigaction(SIGTTOU, &old, nullptr);
}

// True once the shell has ended (its status collected).
bool Reaped(pid_t child) {
  int status = 0;
  pid_t got = waitpid(child, &status, WNOHANG);
  return got == child || (got == -1 && errno != EINTR);
}

// The shell's own group when job control gave it one, else the shell alone.
void SignalShell(pid_t child, int signal_number) {
  if (getpgid(child) == child) kill(-child, signal_number);
  kill(child, signal_number);
}

// The call ended while the sysop was in the shell: hang the shell up as a
// terminal going away would, and kill it if it does not go.
void EndShell(pid_t child) {
  SignalShell(child, SIGHUP);
  SignalShell(child, SIGCONT);
  auto deadline = std::chrono::steady_clock::now() + kHangUpGrace;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Reaped(child)) return;
    std::this_thread::sleep_for(kShellCheck);
  }
  SignalShell(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
}

// Waits for the shell, looking between times for a hang-up of the call.
void WaitForShell(pid_t child) {
  while (!Reaped(child)) {
    if (CarrierSignalReceived()) return EndShell(child);
    std::this_thread::sleep_for(kShellCheck);
  }
}

}  // namespace

void RunInteractiveShell(int terminal_fd, const std::string& shell) {
  if (terminal_fd < 0) return;
  struct sigaction ignore {
  }, old_interrupt{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t child = fork();
  if (child == 0) ExecShell(terminal_fd, shell.c_str());
  if (child > 0) {
    WaitForShell(child);
    TakeForeground(terminal_fd);
  }
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace vistrels
