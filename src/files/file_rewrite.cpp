// Whole-file rewrites through a temporary file renamed into place, with the
// in-place fallback for files whose directory or owner forbids the rename.
#include "files/file_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_internals.h"
#include "files/file_lock.h"
#include "files/files.h"
#include "platform/errors.h"

namespace vistrels {

using namespace file_internals;

FileRewrite::FileRewrite(std::string_view dos_path, std::string_view bytes) try
    : target_(FollowLinks(ResolveDosPath(dos_path))) {
  struct stat old_info;
  bool exists = stat(target_.c_str(), &old_info) == 0;
  if (exists && S_ISDIR(old_info.st_mode)) throw ErrnoError(EISDIR);
  if (exists) CheckMayWrite(target_, old_info);
  ClearStaleTemporaries(target_);
  in_place_ = !MakeTemporary(exists ? &old_info : nullptr);
  if (in_place_) {
    in_place_bytes_ = bytes;
    return;
  }
  try {
    WriteAllAt(fd_, 0, bytes);
    if (fsync(fd_) != 0) throw ErrnoError();
  } catch (...) {
    Discard();
    throw;
  }
} catch (RuntimeError& error) {
  NameFile(error.failure, dos_path, FileAction::kWrite);
}

// False when the file must be written in place: we may write it but cannot
// create a file beside it, or cannot give a new file its owner.
bool FileRewrite::MakeTemporary(const struct stat* old_info) {
  fd_ = CreateLockedTemporary(target_, temporary_);
  if (fd_ < 0) {
    if (old_info && (errno == EACCES || errno == EPERM)) return false;
    throw CreateError();
  }
  if (old_info ? TakeOwnerAndMode(fd_, *old_info) : fchmod(fd_, 0644) == 0) return true;
  int failure = errno;
  Discard();
  if (!old_info) throw ErrnoError(failure);
  return false;
}

FileRewrite::~FileRewrite() { Discard(); }

void FileRewrite::Discard() {
  if (fd_ < 0) return;
  unlink(temporary_.c_str());
  close(fd_);
  fd_ = -1;
}

void FileRewrite::Commit() {
  OnFile(target_, FileAction::kWrite, [&] { PutInPlace(); });
}

void FileRewrite::PutInPlace() {
  if (in_place_) {
    LockedFile(target_, LockedFile::Access::kReadWrite).ReplaceContents(in_place_bytes_);
    return;
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    int failure = errno;
    Discard();
    throw ErrnoError(failure);
  }
  close(fd_);  // the new file's lock, held until it was in place
  fd_ = -1;
}

void RewriteFile(std::string_view dos_path, std::string_view bytes) {
  FileRewrite(dos_path, bytes).Commit();
}

}  // namespace vistrels
