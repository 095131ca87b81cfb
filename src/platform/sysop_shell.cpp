#include "platform/sysop_shell.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace vistrels {
namespace {

[[noreturn]] void ExecShell(int terminal_fd) {
  for (int fd = 0; fd <= 2; ++fd) dup2(terminal_fd, fd);
  // Ignored signals stay ignored across exec; the shell gets the defaults.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  signal(SIGQUIT, SIG_DFL);
  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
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

}  // namespace

void RunInteractiveShell(int terminal_fd) {
  if (terminal_fd < 0) return;
  struct sigaction ignore {
  }, old_interrupt{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t child = fork();
  if (child == 0) ExecShell(terminal_fd);
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    TakeForeground(terminal_fd);
  }
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace vistrels
