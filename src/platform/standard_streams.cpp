// Unbuffered writes to descriptors 1 and 2 that never fail the program.
#include "platform/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace vistrels {
namespace {

void WriteAllTo(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void WriteStandardOutput(std::string_view text) { WriteAllTo(STDOUT_FILENO, text); }
void WriteStandardError(std::string_view text) { WriteAllTo(STDERR_FILENO, text); }

}  // namespace vistrels
