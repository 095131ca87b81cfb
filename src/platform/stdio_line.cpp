// FOSSIL mode's line: the connection the BBS handed over, attached raw and
// non-blocking, put back as found when detached.
#include "platform/stdio_line.h"

#include <fcntl.h>
#include <sys/stat.h>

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
  if (!in_state_.Capture(in_fd)) return 0;
  if (!out_state_.Capture(out_fd)) {
    in_state_.Restore();
    return 0;
  }
  // Both are captured before either changes, so each is put back as found
  // even when they are the same terminal.
  EnterRawMode(in_state_, in_fd);
  EnterRawMode(out_state_, out_fd);
  MakeNonBlocking(in_fd);
  MakeNonBlocking(out_fd);
  Attach(in_fd, out_fd);
  SpeakTelnet(settings.telnet && IsSocket(in_fd));

  return kFossilAnswer;
}

void StdioLine::EnterRawMode(const SavedDescriptorState& state, int fd) {
  if (!state.IsTerminal()) return;
  termios raw = RawMode(state.Found(), /*keep_format=*/false);
  tcsetattr(fd, TCSANOW, &raw);
}

void StdioLine::Close() {
  Detach();
  out_state_.Restore();
  in_state_.Restore();
}

}  // namespace vistrels
