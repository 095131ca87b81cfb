// The lock on a shared file itself, and record writes under it that a kill
// cannot tear.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "platform/file_internals.h"

namespace vistrels {

using namespace file_internals;

namespace {

constexpr size_t kCopyChunk = 1 << 18;
constexpr size_t kSmallWrite = 64;  // a record or a field

bool WithinOnePage(int64_t offset, size_t size) {
  static const int64_t page = sysconf(_SC_PAGESIZE);
  return size == 0 || offset / page == (offset + static_cast<int64_t>(size) - 1) / page;
}

void Sync(int fd) {
  if (fdatasync(fd) != 0) throw ErrnoError();
}

// Best effort after a failed write: the failure itself is what is reported.
void PutBack(int fd, int64_t offset, const std::string& old_bytes, int64_t old_size) {
  if (pwrite(fd, old_bytes.data(), old_bytes.size(), static_cast<off_t>(offset)) >= 0)
    (void)!ftruncate(fd, static_cast<off_t>(old_size));
}

void CopyContents(int from, int to) {
  std::vector<char> chunk(kCopyChunk);
  for (off_t at = 0;; at += static_cast<off_t>(kCopyChunk)) {
    size_t n = ReadAllAt(from, at, chunk.data(), chunk.size());
    WriteAllAt(to, at, std::string_view(chunk.data(), n));
    if (n < chunk.size()) return;
  }
}

}  // namespace

LockedFile::LockedFile(std::string_view dos_path, Access access) : path_(ResolveDosPath(dos_path)) {
  int flags = (access == Access::kReadWrite ? O_RDWR : O_RDONLY) | O_CREAT | O_CLOEXEC;
  for (;;) {
    fd_ = open(path_.c_str(), flags, 0644);
    if (fd_ < 0) throw CreateError();
    struct stat opened, named;
    if (fstat(fd_, &opened) != 0) throw ErrnoError();
    if (access == Access::kReadWrite) CheckMayWrite(path_, opened);
    if (HeldHere(opened)) {
      nested_ = true;
      return;
    }
    while (flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) throw ErrnoError();
    if (stat(path_.c_str(), &named) == 0 && SameFile(opened, named)) break;
    close(fd_);  // replaced or removed while we waited: lock the one there now
  }
  Hold();
}

LockedFile::~LockedFile() {
  if (nested_) return;
  struct stat held;
  held.st_dev = static_cast<dev_t>(device_);
  held.st_ino = static_cast<ino_t>(inode_);
  NoteReleased(held);  // the descriptor's close releases the lock itself
}

void LockedFile::Hold() {
  struct stat info;
  if (fstat(fd_, &info) != 0) throw ErrnoError();
  device_ = info.st_dev;
  inode_ = info.st_ino;
  NoteHeld(info);
}

void LockedFile::WriteAt(int64_t offset, std::string_view bytes) {
  if (bytes.size() <= kSmallWrite && WithinOnePage(offset, bytes.size())) {
    WriteInPlace(offset, bytes);
  } else {
    RewriteThroughCopy(offset, bytes);
  }
}

// One pwrite into one page: the kernel copies it into the page cache in one
// step (the source lies in one page too, so it cannot fault half-way), and a
// fatal signal is only acted on before or after that copy. A write that a
// file-size limit cuts short is undone, so a failure leaves the old bytes.
void LockedFile::WriteInPlace(int64_t offset, std::string_view bytes) {
  alignas(kSmallWrite) char source[kSmallWrite];
  std::memcpy(source, bytes.data(), bytes.size());
  int64_t old_size = Size();
  std::string old_bytes = ReadAt(offset, bytes.size());
  try {
    WriteAllAt(fd_, static_cast<off_t>(offset), std::string_view(source, bytes.size()));
  } catch (const RuntimeError&) {
    PutBack(fd_, offset, old_bytes, old_size);
    throw;
  }
  Sync(fd_);
}

// A write the kernel might split: a copy of the file with the bytes in place,
// renamed over the file. The copy was locked when made, so the lock passes
// to it; doors waiting on the old file find it replaced and wait on the new.
void LockedFile::RewriteThroughCopy(int64_t offset, std::string_view bytes) {
  std::string target = FollowLinks(path_), temporary;
  struct stat old_info;
  if (fstat(fd_, &old_info) != 0) throw ErrnoError();
  ClearStaleTemporaries(target);
  int copy = CreateLockedTemporary(target, temporary);
  if (copy < 0 && errno != EACCES && errno != EPERM) throw ErrnoError();
  if (copy >= 0 && !TakeOwnerAndMode(copy, old_info)) {
    unlink(temporary.c_str());
    close(copy);
    copy = -1;
  }
  if (copy < 0) {  // no file of ours can stand in its place: write over it
    WriteAllAt(fd_, static_cast<off_t>(offset), bytes);
    Sync(fd_);
    return;
  }
  try {
    CopyContents(fd_, copy);
    WriteAllAt(copy, static_cast<off_t>(offset), bytes);
    if (fsync(copy) != 0 || rename(temporary.c_str(), target.c_str()) != 0) throw ErrnoError();
  } catch (...) {
    unlink(temporary.c_str());
    close(copy);
    throw;
  }
  NoteReleased(old_info);
  close(fd_);
  fd_ = copy;
  Hold();
}

void LockedFile::ReplaceContents(std::string_view bytes) {
  int reserved = posix_fallocate(fd_, 0, static_cast<off_t>(bytes.size()));
  if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) throw ErrnoError(reserved);
  WriteAllAt(fd_, 0, bytes);
  if (ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) throw ErrnoError();
  Sync(fd_);
}

}  // namespace vistrels
