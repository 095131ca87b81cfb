// DOS-style names resolved on this system, whole-file reads, reads at offsets,
// in-place writes and appends.
#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/file_internals.h"
#include "platform/errors.h"

namespace vistrels {

using namespace file_internals;

namespace {

// Empty parts are kept, so "/a//b" gives "", "a", "", "b". ResolveDosPath relies on this: an empty
// first part marks an absolute path, and later empty ones are skipped.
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
  // An exact match wins without a directory scan. lstat does not follow links, so a link whose
  // target is gone still counts as an existing entry.
  if (name.empty() || name == "." || name == ".." || lstat(exact.c_str(), &info) == 0) return name;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return name;
  std::string found = name;
  // Where several entries differ only in letter case, the first one readdir returns is taken, and
  // that order is not sorted.
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::string ResolveDosPath(std::string_view dos_path) {
  std::string path(dos_path);
  for (char& c : path)
    if (c == '\\') c = '/';
  // Only the two prefix characters go: "C:\GAMES" becomes the absolute "/GAMES", while
  // "C:DOOR.SYS" becomes "DOOR.SYS", relative to the current directory. The cast is needed because
  // isalpha is undefined for negative char values.
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    path.erase(0, 2);
  std::vector<std::string> parts = SplitComponents(path);
  std::string resolved;
  // Each component is looked up in the directory resolved so far, so a corrected case carries
  // down: with "games/door.sys" on disk, "GAMES\DOOR.SYS" first finds "games" and then searches
  // inside it.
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

bool FileExists(std::string_view dos_path) {
  struct stat info;
  // stat follows links, so a link to a regular file counts; a directory or a dangling link does
  // not.
  return stat(ResolveDosPath(dos_path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

std::optional<std::string> ReadWholeFile(std::string_view dos_path) {
  std::string path = ResolveDosPath(dos_path);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file is an empty result; one that exists but may not be opened throws.
    if (errno == ENOENT) return std::nullopt;
    throw ErrnoError();
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may overwrite errno, so the read's own failure is put back before the error is built
      // from it.
      int saved = errno;
      close(fd);
      errno = saved;
      throw ErrnoError();
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

// There is no O_TRUNC, so bytes outside the written range stay. An offset past the end extends the
// file, and the gap reads as zeros.
void WriteInPlaceAt(std::string_view dos_path, int64_t offset, std::string_view bytes) {
  int fd = open(ResolveDosPath(dos_path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw CreateError();
  try {
    WriteAllAt(fd, static_cast<off_t>(offset), bytes);
  } catch (...) {
    close(fd);
    throw;
  }
  // Some file systems report a delayed write failure only at close, so its result is checked too.
  if (close(fd) != 0) throw ErrnoError();
}

// O_APPEND: lines from several nodes at once land one after the other.
void AppendBytes(std::string_view dos_path, std::string_view bytes) {
  int fd = open(ResolveDosPath(dos_path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw CreateError();
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk instead of being
      // retried forever.
      int failure = n < 0 ? errno : ENOSPC;
      close(fd);
      throw ErrnoError(failure);
    }
    done += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

std::optional<std::string> ReadFileBytes(std::string_view dos_path) {
  return OnFile(dos_path, FileAction::kRead, [&] { return ReadWholeFile(dos_path); });
}

void WriteFileAt(std::string_view dos_path, int64_t offset, std::string_view bytes) {
  OnFile(dos_path, FileAction::kWrite, [&] { WriteInPlaceAt(dos_path, offset, bytes); });
}

void AppendFile(std::string_view dos_path, std::string_view bytes) {
  OnFile(dos_path, FileAction::kWrite, [&] { AppendBytes(dos_path, bytes); });
}

ErrorNumber MissingFileCode(std::string_view dos_path) {
  std::string path = ResolveDosPath(dos_path);
  size_t slash = path.rfind('/');
  // A bare name lies in the current directory, so only the file can be missing.
  if (slash == std::string::npos) return ErrorNumber::kFileNotFound;
  // For "/data.inf" the slash is at 0 and the directory is "/", not an empty string. For
  // "x/data.inf" the directory is "x", and the code is 76 if "x" is missing or not a directory.
  std::string directory = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info;
  bool found = stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return found ? ErrorNumber::kFileNotFound : ErrorNumber::kPathNotFound;
}

RuntimeError MissingFileError(std::string_view dos_path) {
  // ENOENT is given outright because the directory check in MissingFileCode may have changed
  // errno.
  return RuntimeError(Failure{.number = MissingFileCode(dos_path), .system_error = ENOENT});
}

std::string FullPath(std::string_view dos_path) {
  std::string path = ResolveDosPath(dos_path);
  if (path.rfind('/', 0) == 0) return path;
  // getcwd allocates the buffer here, hence the free below. If it fails, the relative path is
  // returned, so naming a file in a message does not raise a second failure.
  char* here = getcwd(nullptr, 0);
  if (!here) return path;
  std::string full = std::string(here) + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
  free(here);
  return full;
}

void NameFile(Failure& failure, std::string_view dos_path, FileAction action) {
  // The first name given stays, so when OnFile calls are nested the innermost file is the one
  // reported.
  if (!failure.file.empty()) return;
  failure.file = FullPath(dos_path);
  failure.action = action;
}

// The result of unlink is ignored, so a file that is already gone is no error. For a symbolic
// link, the link is removed and not its target.
void RemoveFile(std::string_view dos_path) { unlink(ResolveDosPath(dos_path).c_str()); }

bool LinkFile(std::string_view dos_path, std::string_view second_name) {
  std::string from = ResolveDosPath(dos_path), to = ResolveDosPath(second_name);
  // AT_SYMLINK_FOLLOW makes the new name refer to the link's target; without it, the symbolic link
  // itself would be linked.
  if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EXDEV) return false;
  // The error is captured before NameFile runs, since resolving the full path makes system calls
  // that may change errno.
  RuntimeError failure = ErrnoError();
  NameFile(failure.failure, second_name, FileAction::kWrite);
  throw failure;
}

void ClearAbandonedTemporaries(std::string_view dos_path) {
  // Links are followed first because FileRewrite makes its temporaries beside the link's target,
  // not beside the link.
  ClearStaleTemporaries(FollowLinks(ResolveDosPath(dos_path)));
}

OpenFile::~OpenFile() {
  // This also runs when a derived constructor throws, as FileReader does after a failed open; the
  // descriptor is then still -1.
  if (fd_ >= 0) close(fd_);
}

int64_t OpenFile::Size() const {
  return OnFile(dos_path_, FileAction::kRead, [&] {
    struct stat info;
    // The size comes from the descriptor, so it stays that of the opened file even if another is
    // renamed to the path.
    if (fstat(fd_, &info) != 0) throw ErrnoError();
    return static_cast<int64_t>(info.st_size);
  });
}

FileIdentity OpenFile::Identity() const {
  struct stat info;
  if (fstat(fd_, &info) != 0) throw ErrnoError();
  // Inode numbers are unique only within one device, so both are needed to tell files apart.
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

size_t OpenFile::ReadAt(int64_t offset, char* buffer, size_t size) const {
  return OnFile(dos_path_, FileAction::kRead,
                [&] { return ReadAllAt(fd_, static_cast<off_t>(offset), buffer, size); });
}

std::string OpenFile::ReadAt(int64_t offset, size_t size) const {
  std::string bytes(size, '\0');
  // The string is cut to what was read, so callers detect a short record by its size: in a
  // 200-byte file, 155 bytes asked for at offset 155 come back as 45.
  bytes.resize(ReadAt(offset, bytes.data(), size));
  return bytes;
}

FileReader::FileReader(std::string_view dos_path) : OpenFile(dos_path) {
  fd_ = open(ResolveDosPath(dos_path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) return;
  // errno is tested before anything else can change it. A missing file gets code 53 or 76
  // depending on whether its directory exists.
  RuntimeError failure = errno == ENOENT ? MissingFileError(dos_path) : ErrnoError();
  NameFile(failure.failure, dos_path, FileAction::kRead);
  throw failure;
}

}  // namespace vistrels
