#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

/// Replaces the file through a temporary file renamed into place, so a
/// failure part-way leaves the old file whole. Throws RuntimeError.
void RewriteFile(std::string_view dos_path, std::string_view bytes);

/// Writes bytes at a byte offset of the file, in place, creating the file
/// when missing: the record update of a file with many records that other
/// programs share (a rewrite would lose their changes). Throws RuntimeError.
void WriteFileAt(std::string_view dos_path, int64_t offset, std::string_view bytes);

/// Appends to a file, creating it when missing. Throws RuntimeError.
void AppendFile(std::string_view dos_path, std::string_view bytes);

/// Deletes the file if it exists.
void RemoveFile(std::string_view dos_path);

/// An exclusive advisory lock shared between door runs on all nodes, held
/// for the object's lifetime. The lock lives on a companion file
/// ("<name>.lck") so that it survives the data file being renamed over.
class FileLock {
 public:
  explicit FileLock(std::string_view dos_path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vistrels
