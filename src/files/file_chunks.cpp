// Reading a file's start or one range of it without reading it whole.
#include "files/file_chunks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_internals.h"
#include "files/files.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

constexpr size_t kPiece = 16 * 1024;

// The failure of errno, the descriptor (if any) closed first.
RuntimeError ClosedOnError(int fd) {
  int saved = errno;
  if (fd >= 0) close(fd);
  return file_internals::ErrnoError(saved);
}

// An open descriptor of a regular file or device, or -1 when there is none.
int OpenForReading(std::string_view dos_path) {
  int fd = open(ResolveDosPath(dos_path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return -1;
    throw ClosedOnError(-1);
  }
  struct stat about {};
  if (fstat(fd, &about) != 0) throw ClosedOnError(fd);
  if (S_ISDIR(about.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Reads into buffer at the offset (at the file position when negative, so a
// pipe reads too), retrying on signals; the byte count.
size_t ReadSome(int fd, char* buffer, size_t size, int64_t offset) {
  for (;;) {
    ssize_t n = offset < 0 ? read(fd, buffer, size) : pread(fd, buffer, size, offset);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) throw ClosedOnError(fd);
  }
}

bool ReadChunks(std::string_view dos_path, const std::function<bool(std::string_view)>& take) {
  int fd = OpenForReading(dos_path);
  if (fd < 0) return false;
  char buffer[kPiece];
  try {
    for (;;) {
      size_t n = ReadSome(fd, buffer, sizeof buffer, -1);
      if (n == 0 || !take(std::string_view(buffer, n))) break;
    }
  } catch (...) {
    close(fd);
    throw;
  }
  close(fd);
  return true;
}

std::optional<std::string> ReadRange(std::string_view dos_path, int64_t offset, size_t length) {
  int fd = OpenForReading(dos_path);
  if (fd < 0) return std::nullopt;
  std::string bytes(length, '\0');
  size_t done = 0;
  while (done < length) {
    size_t n = ReadSome(fd, bytes.data() + done, length - done, offset + done);
    if (n == 0) break;
    done += n;
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

}  // namespace

bool ReadFileChunks(std::string_view dos_path, const std::function<bool(std::string_view)>& take) {
  return OnFile(dos_path, FileAction::kRead, [&] { return ReadChunks(dos_path, take); });
}

std::optional<std::string> ReadFileRange(std::string_view dos_path, int64_t offset, size_t length) {
  return OnFile(dos_path, FileAction::kRead, [&] { return ReadRange(dos_path, offset, length); });
}

}  // namespace vistrels
