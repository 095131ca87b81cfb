// The signals a call handles: SIGPIPE and SIGXFSZ ignored, the hang-up and
// stop signals ending the call once, terminals put back on fatal ones.
#pragma once
#include <termios.h>

#include <string_view>

namespace vistrels {

/// Sets the process's signal dispositions once (later calls do nothing):
/// SIGPIPE and SIGXFSZ are ignored, so a write to a closed connection fails
/// with EPIPE and one past a file-size limit with EFBIG; SIGHUP, SIGTERM,
/// SIGINT and SIGQUIT end the call as a lost carrier while a watch is held
/// (see CarrierSignalWatch), otherwise they end the process; fatal signals
/// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) put every registered terminal
/// back before their default action. Registered terminals are also put back
/// at exit.
void InstallProcessSignals();

/// True once an end-of-call signal arrived while a watch was held. The call
/// is over from then on, so the flag never clears.
bool CarrierSignalReceived();

/// Held for a call (by the door and by a line that has been opened): while
/// any watch exists, an end-of-call signal only sets the flag, so the door
/// ends the call in order (drop file written back, points saved); further
/// ones change nothing, so they cannot cut that exit short. One with no
/// watch ends the process at once after putting the terminals back.
class CarrierSignalWatch {
 public:
  CarrierSignalWatch();
  ~CarrierSignalWatch();
  CarrierSignalWatch(const CarrierSignalWatch&) = delete;
  CarrierSignalWatch& operator=(const CarrierSignalWatch&) = delete;
};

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
