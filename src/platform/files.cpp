/*
 * Resolves DOS-style names to paths here and reads, replaces, patches, appends to, deletes and
 * locks the files they name. Each call resolves its name afresh through ResolveDosPath, and
 * failures that are reported leave as a RuntimeError made from errno. Only a FileLock keeps a
 * descriptor open between calls. The read and write functions don't take that lock themselves, so
 * a caller that must read and rewrite as one step holds a FileLock around both.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace vistrels {
namespace {

// Empty parts are kept: "/a//b" gives "", "a", "", "b". ResolveDosPath needs the leading one to
// tell an absolute path.
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// The entry of directory that matches name ignoring letter case; name itself
// when it exists as given or nothing matches.
std::string MatchInDirectory(const std::string& directory, const std::string& name) {
  std::string exact = directory.empty() ? name : directory + "/" + name;
  struct stat info;
  // An exact match wins over other spellings. lstat doesn't follow links, so a dangling link
  // counts as present too.
  if (name.empty() || name == "." || name == ".." || lstat(exact.c_str(), &info) == 0) return name;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    // When several entries differ only in case, the first that readdir returns wins, and that
    // order isn't sorted.
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Reads errno at the moment of the call, so cleanup that may change errno has to save and restore
// it first.
[[noreturn]] void FailWithErrno() { throw RuntimeError(ErrorCodeForErrno(errno)); }

void WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithErrno();
    }
    done += static_cast<size_t>(n);
  }
}

}  // namespace

// "C:\GAME\DOOR.SYS" becomes "/GAME/DOOR.SYS", then grows as "/", "/game", "/game/door.sys" when
// those entries exist. Parts go left to right because each is looked up in the directory resolved
// so far. "C:X" has no separator and stays relative.
std::string ResolveDosPath(std::string_view dos_path) {
  std::string path(dos_path);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    path.erase(0, 2);
  std::vector<std::string> parts = SplitComponents(path);
  std::string resolved;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == 0 && parts[i].empty()) {  // absolute path
      resolved = "/";
      continue;
    }
    if (parts[i].empty()) continue;
    std::string directory = resolved == "/" ? "/" : resolved;
    std::string name = MatchInDirectory(directory, parts[i]);
    if (resolved.empty()) {
      resolved = name;
    } else if (resolved == "/") {
      resolved += name;
    } else {
      resolved += "/" + name;
    }
  }
  return resolved.empty() ? "." : resolved;
}

// Follows links and accepts regular files only: a directory or a device gives false.
bool FileExists(std::string_view dos_path) {
  struct stat info;
  return stat(ResolveDosPath(dos_path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadFileBytes(std::string_view dos_path) {
  std::string path = ResolveDosPath(dos_path);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    FailWithErrno();
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      close(fd);
      errno = saved;
      FailWithErrno();
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

void RewriteFile(std::string_view dos_path, std::string_view bytes) {
  std::string path = ResolveDosPath(dos_path);
  // Made beside the target, because rename can't cross file systems.
  std::string temporary = path + ".tmpXXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) FailWithErrno();
  struct stat old_info;
  mode_t mode = 0644;
  // mkstemp creates the file for its owner only, so the old permission bits are carried over;
  // 07777 drops the file type.
  if (stat(path.c_str(), &old_info) == 0) mode = old_info.st_mode & 07777;
  try {
    WriteAll(fd, bytes);
    // The data is synced before the rename, so that the name doesn't come to stand for contents
    // still unwritten.
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0) FailWithErrno();
  } catch (...) {
    close(fd);
    unlink(temporary.c_str());
    throw;
  }
  close(fd);
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    int saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    FailWithErrno();
  }
}

void WriteFileAt(std::string_view dos_path, int64_t offset, std::string_view bytes) {
  std::string path = ResolveDosPath(dos_path);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) FailWithErrno();
  size_t done = 0;
  while (done < bytes.size()) {
    // A short write goes on where it stopped: 20 bytes at offset 100 with 12 written leave 8 for
    // offset 112.
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                       static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int saved = errno;
      close(fd);
      errno = saved;
      FailWithErrno();
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) FailWithErrno();
}

void AppendFile(std::string_view dos_path, std::string_view bytes) {
  std::string path = ResolveDosPath(dos_path);
  // O_APPEND makes each write land at the end as it is then, even if another program has added to
  // the file.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) FailWithErrno();
  try {
    WriteAll(fd, bytes);
  } catch (...) {
    close(fd);
    throw;
  }
  close(fd);
}

void RemoveFile(std::string_view dos_path) { unlink(ResolveDosPath(dos_path).c_str()); }

// Waits with no time limit. flock belongs to the open file, so a second FileLock on the same name
// in one process would wait for the first forever.
FileLock::FileLock(std::string_view dos_path) {
  std::string path = ResolveDosPath(dos_path) + ".lck";
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) FailWithErrno();
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd_);
      FailWithErrno();
    }
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

}  // namespace vistrels
