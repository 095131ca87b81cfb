// Helpers shared by the file code of the platform layer: descriptor I/O, the
// write permission rule, links, owner and mode, temporary files, held locks.
#include "files/file_internals.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/errors.h"

namespace vistrels::file_internals {
namespace {

// Gives the file-writing code its shared steps: full reads and writes at an offset, link
// resolution, permission checks and locked temporaries. CreateLockedTemporary marks a temporary as
// in use by its flock, and ClearStaleTemporaries removes those whose lock it can take at once.
// Both compare device and inode to learn whether a path still names the file they locked. A
// process-wide list records the locks held; it takes no lock itself, so callers must pair NoteHeld
// and NoteReleased with the real ones.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr size_t kTemporarySuffix = 6;  // mkstemp's XXXXXX
constexpr int kMostLinks = 40;

// Device and inode identify the file whatever path or link led to it.
struct HeldLock {
  pid_t holder;  // a forked child inherits the list, not the locks
  dev_t device;
  ino_t inode;
};

std::vector<HeldLock>& HeldLocks() {
  static std::vector<HeldLock> held;
  return held;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For "USERS", "USERS.tmpAb3xYz" matches: 5 + 4 + 6 = 15 characters. The length check comes first
// so that the later substrings stay in range.
bool IsOurTemporaryOf(std::string_view entry, std::string_view name) {
  if (entry.size() != name.size() + kTemporaryMark.size() + kTemporarySuffix) return false;
  if (entry.substr(0, name.size()) != name) return false;
  if (entry.substr(name.size(), kTemporaryMark.size()) != kTemporaryMark) return false;
  for (char c : entry.substr(entry.size() - kTemporarySuffix))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Removes one temporary when no door holds its lock. The check and the
// removal happen under the lock, so a writer that has just made the file
// (and locks it next) sees it gone and makes another.
void RemoveIfAbandoned(const std::string& path) {
  // O_NONBLOCK keeps a FIFO of that name from stalling the open, and O_NOFOLLOW refuses a symbolic
  // link.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat opened, named;
  // LOCK_NB makes a held lock mean "in use" and not a wait. The path is compared with the
  // descriptor because another file may have taken the name since the open.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &opened) == 0 &&
      lstat(path.c_str(), &named) == 0 && SameFile(opened, named) && S_ISREG(named.st_mode))
    unlink(path.c_str());
  close(fd);
}

}  // namespace

RuntimeError ErrnoError(int error_number) {
  return RuntimeError(
      Failure{.number = ErrorCodeForErrno(error_number), .system_error = error_number});
}

// Reads errno, so call it straight after the failed create.
RuntimeError CreateError() {
  if (errno != ENOENT) return ErrnoError();
  return RuntimeError(Failure{.number = ErrorNumber::kPathNotFound, .system_error = ENOENT});
}

void WriteAllAt(int fd, off_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n =
        pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ErrnoError();
    // A write that makes no progress counts as a full disk; otherwise the loop would not end.
    if (n == 0) throw ErrnoError(ENOSPC);
    done += static_cast<size_t>(n);
  }
}

size_t ReadAllAt(int fd, off_t offset, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ErrnoError();
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat info;
    // A path that does not exist is returned as it is, so a file not yet made can still be a
    // target.
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    // Some file systems report a link size of 0, hence the 255 to fall back on.
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    ssize_t n = readlink(current.c_str(), target.data(), target.size());
    if (n < 0) throw ErrnoError();
    std::string next(target.data(), static_cast<size_t>(n));
    // A relative target counts from the link's own directory: "/a/link" pointing to "b" gives
    // "/a/b".
    current = next.starts_with('/') ? next : DirectoryOf(current) + "/" + next;
  }
  throw ErrnoError(ELOOP);
}

void CheckMayWrite(const std::string& path, const struct stat& info) {
  if ((info.st_mode & 0222) == 0) throw ErrnoError(EACCES);
  // AT_EACCESS checks the effective user, as open does, and not the real one.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) throw ErrnoError();
}

bool TakeOwnerAndMode(int fd, const struct stat& old_info) {
  if ((old_info.st_uid != geteuid() || old_info.st_gid != getegid()) &&
      fchown(fd, old_info.st_uid, old_info.st_gid) != 0)
    return false;
  // The mode is set after the owner because a change of owner can clear the set-user-ID and
  // set-group-ID bits.
  return fchmod(fd, old_info.st_mode & 07777) == 0;
}

int CreateLockedTemporary(const std::string& target, std::string& temporary) {
  for (;;) {
    // The name is built afresh on each pass, as mkostemp overwrites the X characters.
    temporary = target + std::string(kTemporaryMark) + std::string(kTemporarySuffix, 'X');
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened, named;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Between the creation and the lock another door may have removed the file; a match proves
    // that the name still leads to this descriptor.
    if (fstat(fd, &opened) == 0 && lstat(temporary.c_str(), &named) == 0 && SameFile(opened, named))
      return fd;
    close(fd);  // taken for a stale one and removed before we locked it
  }
}

void ClearStaleTemporaries(const std::string& target) {
  std::string directory = DirectoryOf(target), name = NameOf(target);
  DIR* dir = opendir(directory.c_str());
  if (!dir) return;
  // Names are gathered first so that the directory is not changed while it is being read.
  std::vector<std::string> found;
  while (dirent* entry = readdir(dir))
    if (IsOurTemporaryOf(entry->d_name, name)) found.push_back(entry->d_name);
  closedir(dir);
  for (const std::string& entry : found) RemoveIfAbandoned(directory + "/" + entry);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool HeldHere(const struct stat& info) {
  // The process id is compared so that a forked child does not take its parent's entries for its
  // own.
  pid_t self = getpid();
  for (const HeldLock& lock : HeldLocks())
    if (lock.holder == self && lock.device == info.st_dev && lock.inode == info.st_ino) return true;
  return false;
}

void NoteHeld(const struct stat& info) {
  HeldLocks().push_back({getpid(), info.st_dev, info.st_ino});
}

void NoteReleased(const struct stat& info) {
  auto& held = HeldLocks();
  pid_t self = getpid();
  for (auto it = held.begin(); it != held.end(); ++it)
    if (it->holder == self && it->device == info.st_dev && it->inode == info.st_ino) {
      // Removes one entry for one NoteHeld, and returns at once because erase invalidates the
      // iterator.
      held.erase(it);
      return;
    }
}

}  // namespace vistrels::file_internals
