// The sysop's shell ($SHELL, else /bin/sh) run on the terminal and waited
// for; hung up when the call ends.
#pragma once
#include <string>

namespace vistrels {

/// Runs the sysop's shell (`shell`, else /bin/sh) interactively with the
/// terminal on terminal_fd as its standard input, output and error, and
/// waits until it ends. The terminal must be in its normal mode. While the
/// shell runs, the keyboard's interrupt and quit signals reach only the shell.
/// When the call ends meanwhile (an end-of-call signal), the shell is hung
/// up (killed if it lingers) and this returns, so the door can end the call.
void RunInteractiveShell(int terminal_fd, const std::string& shell);

}  // namespace vistrels
