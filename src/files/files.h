// DOS-style names on this system, whole-file reads, record reads at offsets,
// in-place record writes, appends and removal.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace vistrels {

/// Turns a DOS-style name into a path on this system: a backslash is a
/// directory separator, a drive prefix ("C:") is dropped, and each component
/// that exists in another letter case is found case-insensitively
/// ("DOOR.SYS" finds "door.sys"). Components that do not exist keep the
/// case they were given.
std::string ResolveDosPath(std::string_view dos_path);

/// True when the (resolved) file exists.
bool FileExists(std::string_view dos_path);

/// The whole file, or nullopt when it does not exist.
/// Throws RuntimeError on any other read failure.
std::optional<std::string> ReadFileBytes(std::string_view dos_path);

/// Writes bytes at a byte offset of the file, in place, creating the file
/// when missing: the record update of a file with many records that other
/// programs share (a rewrite would lose their changes). Throws RuntimeError.
void WriteFileAt(std::string_view dos_path, int64_t offset, std::string_view bytes);

/// Appends to a file, creating it when missing. Throws RuntimeError.
void AppendFile(std::string_view dos_path, std::string_view bytes);

/// The error code for a file that is not there: 76 ("Path not found") when
/// the directory it would be in is missing too, else 53 ("File not found").
ErrorNumber MissingFileCode(std::string_view dos_path);

/// The failure of a file that is not there (errno ENOENT, its error code
/// by MissingFileCode).
RuntimeError MissingFileError(std::string_view dos_path);

/// The resolved path from the root (a relative one from the current
/// directory), to name a file in a message.
std::string FullPath(std::string_view dos_path);

/// Gives a failure that names no file yet the file (from the root) and what
/// was being done to it.
void NameFile(Failure& failure, std::string_view dos_path, FileAction action);

/// Runs a file operation; a RuntimeError out of it names the file.
template <typename Operation>
decltype(auto) OnFile(std::string_view dos_path, FileAction action, const Operation& operation) {
  try {
    return operation();
  } catch (RuntimeError& error) {
    NameFile(error.failure, dos_path, action);
    throw;
  }
}

/// Deletes the file if it exists.
void RemoveFile(std::string_view dos_path);

/// Gives the file (a symbolic link followed) a second name, a hard link, so
/// that the file itself is kept whatever is later put at its first name.
/// False when the two names are on different file systems (nothing made).
/// Throws RuntimeError (58 when the second name is taken).
bool LinkFile(std::string_view dos_path, std::string_view second_name);

/// Deletes the temporary files of our naming ("<name>.tmpXXXXXX") that a
/// killed door left beside the file; one that a live door is writing stays.
void ClearAbandonedTemporaries(std::string_view dos_path);

/// Which file a descriptor is open on: another file at the same path (one
/// renamed into its place) has another identity.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// A file open for reading at offsets, for files of fixed-length records
/// that are too large to read whole. Closed with the object. A failure names
/// the file.
class OpenFile {
 public:
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  /// The file's length in bytes now. Throws RuntimeError.
  int64_t Size() const;
  /// Up to size bytes at the offset, fewer only at the end. Throws RuntimeError.
  size_t ReadAt(int64_t offset, char* buffer, size_t size) const;
  std::string ReadAt(int64_t offset, size_t size) const;
  /// The file open now. Throws RuntimeError.
  FileIdentity Identity() const;

 protected:
  explicit OpenFile(std::string_view dos_path) : dos_path_(dos_path) {}
  ~OpenFile();
  int fd_ = -1;

 private:
  std::string dos_path_;  // as the caller named it, for a failure's message
};

/// A file opened for reading only.
class FileReader : public OpenFile {
 public:
  /// Throws RuntimeError (53 when the file does not exist).
  explicit FileReader(std::string_view dos_path);
};

}  // namespace vistrels
