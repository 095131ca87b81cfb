// FOSSIL mode's line: the connection the BBS handed over, attached raw and
// non-blocking, kept so while detached, put back as found when the line goes.
#include "line/stdio_line.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "line/descriptor_kind.h"

namespace vistrels {
namespace {

void MakeNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

bool IsSocket(int fd) {
  struct stat about {};
  return fstat(fd, &about) == 0 && S_ISSOCK(about.st_mode);
}

}  // namespace

int StdioLine::Open(const PortSettings& settings) {
  Close();
  bool handed_over = settings.descriptor >= 0;
  int in_fd = handed_over ? settings.descriptor : in_fd_;
  int out_fd = handed_over ? settings.descriptor : out_fd_;
  if (!captured_ && !TakeOver(in_fd, out_fd)) return 0;
  Attach(in_fd, out_fd);
  output_discarded_ = IsNullDevice(out_fd);
  switch (settings.protocol) {
    case LineProtocol::kAuto: SpeakTelnet(settings.telnet && IsSocket(in_fd)); break;
    case LineProtocol::kTelnet:
      SpeakTelnet(true);
      if (settings.ask_user) AskTelnetUser();
      break;
    case LineProtocol::kRlogin: SpeakRlogin(); break;
  }
  return kFossilAnswer;
}

bool StdioLine::TakeOver(int in_fd, int out_fd) {
  if (!in_state_.Capture(in_fd)) return false;
  if (!out_state_.Capture(out_fd)) {
    in_state_.Restore();
    return false;
  }
  // Both are captured before either changes, so each is put back as found
  // even when they are the same terminal.
  EnterRawMode(in_state_, in_fd);
  EnterRawMode(out_state_, out_fd);
  MakeNonBlocking(in_fd);
  MakeNonBlocking(out_fd);
  captured_ = true;
  return true;
}

void StdioLine::EnterRawMode(const SavedDescriptorState& state, int fd) {
  if (!state.IsTerminal()) return;
  termios raw = RawMode(state.Found(), /*keep_format=*/false);
  tcsetattr(fd, TCSANOW, &raw);
}

void StdioLine::Close() { Detach(); }

void StdioLine::GiveBack() {
  Detach();
  out_state_.Restore();
  in_state_.Restore();
  captured_ = false;
}

}  // namespace vistrels
