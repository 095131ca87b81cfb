// The signals a call handles: SIGPIPE and SIGXFSZ ignored, the hang-up and
// stop signals ending the call in order once taken for it, terminals put back
// on fatal ones.
#pragma once
#include <termios.h>

#include <string_view>

namespace vistrels {

/// Sets the process's signal dispositions once (later calls do nothing):
/// SIGPIPE and SIGXFSZ are ignored, so a write to a closed connection fails
/// with EPIPE and one past a file-size limit with EFBIG; SIGHUP, SIGTERM,
/// SIGINT and SIGQUIT end the call as a lost carrier once the process has
/// taken them for a call (see TakeEndOfCallSignals), otherwise they end the
/// process; fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) put every
/// registered terminal back before their default action. Registered
/// terminals are also put back at exit.
void InstallProcessSignals();

/// Makes the end-of-call signals end the call in order for the rest of the
/// process's life (the door calls it before anything else, a line when it is
/// opened): from then on such a signal only sets the flag, so the door
/// writes the drop file back and saves the points. It is never given back,
/// not even once the call's last step is done, so a signal that comes while
/// the process is exiting cannot turn a finished call into a death by signal.
void TakeEndOfCallSignals();

/// True once an end-of-call signal arrived after TakeEndOfCallSignals. The
/// call is over from then on, so the flag never clears.
bool CarrierSignalReceived();

/// What the fatal-signal path writes and sets to give one descriptor back.
struct TerminalRestore {
  int fd = -1;
  const termios* tty = nullptr;  // nullptr: not a terminal, flags only
  int file_flags = -1;           // -1: leave the file status flags alone
  std::string_view exit_bytes;   // written first (e.g. leave the alternate screen)
};

/// Registers a descriptor to be put back on a fatal signal or at exit. Returns
/// a slot number for UnregisterRestore, or -1 when every slot is taken.
int RegisterRestore(const TerminalRestore& restore);
/// Forgets a slot (the owner has put its descriptor back itself). -1 is ignored.
void UnregisterRestore(int slot);

}  // namespace vistrels
