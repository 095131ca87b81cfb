// The lock on a shared file itself, and record writes under it that a kill
// cannot tear.
#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "files/file_internals.h"
#include "files/write_intent.h"
#include "platform/errors.h"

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

LockedFile::LockedFile(std::string_view dos_path, Access access) try
    : OpenFile(dos_path), path_(ResolveDosPath(dos_path)) {
  bool writes = access != Access::kLockOnly;
  int flags = (writes ? O_RDWR : O_RDONLY) | O_CREAT | O_CLOEXEC;
  for (;;) {
    fd_ = open(path_.c_str(), flags, 0644);
    if (fd_ < 0) throw CreateError();
    struct stat opened, named;
    if (fstat(fd_, &opened) != 0) throw ErrnoError();
    if (writes) CheckMayWrite(path_, opened);
    if (HeldHere(opened)) {
      nested_ = true;
      break;
    }
    while (flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) throw ErrnoError();
    if (stat(path_.c_str(), &named) == 0 && SameFile(opened, named)) break;
    close(fd_);  // replaced or removed while we waited: lock the one there now
  }
  if (!nested_) Hold();
  if (access == Access::kRecordWrites) OpenIntentRecord();
} catch (RuntimeError& error) {
  // The base's destructor has closed the descriptor; only the arguments are left.
  NameFile(error.failure, dos_path,
           access == Access::kLockOnly ? FileAction::kUse : FileAction::kWrite);
}

LockedFile::~LockedFile() {
  if (intent_fd_ >= 0) close(intent_fd_);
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
  OnFile(path_, FileAction::kWrite, [&] { WriteRecord(offset, bytes); });
}

void LockedFile::WriteRecord(int64_t offset, std::string_view bytes) {
  static_assert(kSmallWrite <= kLongestIntent);
  if (bytes.size() > kSmallWrite) {
    RewriteThroughCopy(offset, bytes);
  } else if (WithinOnePage(offset, bytes.size()) || intent_fd_ < 0) {
    // Without an intent record the disk had no room for one, and so none for
    // a copy either: the bytes go over the old ones.
    WriteInPlace(offset, bytes);
  } else {
    WriteThroughIntent(offset, bytes);
  }
}

// The intent record is made while the disk has room and kept; a door that
// cannot make it writes across pages through a copy of the file instead.
void LockedFile::OpenIntentRecord() {
  std::string intent_path = FollowLinks(path_) + ".intent";
  int fd = open(intent_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat info;
  bool whole = fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(kIntentFileSize);
  if (!whole) {
    try {
      WriteAllAt(fd, 0, ClearedIntent());
      Sync(fd);
    } catch (const RuntimeError&) {
      close(fd);
      return;
    }
  }
  intent_fd_ = fd;
  FinishLeftIntent();
}

// A door killed between recording its intent and clearing it may have left
// the write half done: the bytes are written again, whole.
void LockedFile::FinishLeftIntent() {
  char record[kIntentFileSize];
  size_t got = ReadAllAt(intent_fd_, 0, record, sizeof record);
  std::optional<WriteIntent> left = DecodeIntent(std::string_view(record, got));
  if (!left) return;
  WriteAllAt(fd_, static_cast<off_t>(left->offset), left->bytes);
  Sync(fd_);
  ClearIntent();
}

void LockedFile::ClearIntent() {
  WriteAllAt(intent_fd_, 0, ClearedIntent());
  Sync(intent_fd_);
}

// A write the kernel might split between its pages: recorded first, so that
// a kill part-way leaves the next door what it needs to finish it.
void LockedFile::WriteThroughIntent(int64_t offset, std::string_view bytes) {
  int64_t old_size = Size();
  std::string old_bytes = ReadAt(offset, bytes.size());
  WriteAllAt(intent_fd_, 0, EncodeIntent({offset, std::string(bytes)}));
  Sync(intent_fd_);
  try {
    WriteAllAt(fd_, static_cast<off_t>(offset), bytes);
    Sync(fd_);
  } catch (const RuntimeError&) {
    PutBack(fd_, offset, old_bytes, old_size);
    ClearIntent();
    throw;
  }
  ClearIntent();
}

// One pwrite: inside one page the kernel copies it into the page cache in
// one step (the source lies in one page too, so it cannot fault half-way),
// and a fatal signal is only acted on before or after that copy. A write
// that a file-size limit cuts short is undone, so a failure leaves the old
// bytes.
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
  OnFile(path_, FileAction::kWrite, [&] { ReplaceAll(bytes); });
}

void LockedFile::ReplaceAll(std::string_view bytes) {
  int reserved = posix_fallocate(fd_, 0, static_cast<off_t>(bytes.size()));
  if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) throw ErrnoError(reserved);
  WriteAllAt(fd_, 0, bytes);
  if (ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) throw ErrnoError();
  Sync(fd_);
}

}  // namespace vistrels
