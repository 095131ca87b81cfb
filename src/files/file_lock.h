// Files shared between door runs on several nodes: an exclusive advisory lock
// on the file itself, and a record file read and written in place under it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/files.h"

namespace vistrels {

/// A shared file opened and locked (exclusively, advisory) for the object's
/// lifetime; other door runs that lock it wait. The lock is on the file itself,
/// so no lock file is left beside it. A door that waited on a file that was
/// meanwhile replaced by a rename (a whole-file rewrite) or removed locks the
/// file now at the path instead, so one lock covers a file however it is
/// rewritten. Locking a file this process already holds does not wait.
class LockedFile : public OpenFile {
 public:
  /// kRecordWrites: read and write, and small writes that cross a memory page
  /// go through an intent record in "<file>.intent" beside the file, made
  /// the first time and then rewritten in place.
  enum class Access { kLockOnly, kReadWrite, kRecordWrites };
  /// Opens the file (created empty when missing) and waits for its lock.
  /// kReadWrite and kRecordWrites refuse a file the door may not write; with
  /// kRecordWrites a write that a killed door left half done is finished
  /// first. Throws RuntimeError.
  LockedFile(std::string_view dos_path, Access access);
  ~LockedFile();

  /// Writes bytes at an offset, so that a kill at any moment leaves the file
  /// either as it was or with every byte written (or, for a write across a
  /// page with an intent record, finished by the next door to lock it): a
  /// write inside one memory page is one copy into the page cache, which a
  /// signal cannot split; a small write across a page boundary is recorded
  /// in the intent record first, which needs no free space (where none could
  /// be made, for want of room, it goes over the old bytes at once); a larger
  /// write goes through a copy of the file renamed into place (the lock
  /// passes to the new file). Synced. Throws RuntimeError.
  void WriteAt(int64_t offset, std::string_view bytes);

  /// Replaces the whole contents in place (where no temporary file can be
  /// made beside it). Space is reserved first so that a full disk fails before
  /// the old bytes are touched. Synced. Throws RuntimeError.
  void ReplaceContents(std::string_view bytes);

 private:
  void WriteRecord(int64_t offset, std::string_view bytes);
  void ReplaceAll(std::string_view bytes);
  void RewriteThroughCopy(int64_t offset, std::string_view bytes);
  void WriteInPlace(int64_t offset, std::string_view bytes);
  void WriteThroughIntent(int64_t offset, std::string_view bytes);
  void OpenIntentRecord();
  void FinishLeftIntent();
  void ClearIntent();
  void Hold();

  std::string path_;
  int intent_fd_ = -1;  // the intent record, -1 when there is none
  uint64_t device_ = 0, inode_ = 0;
  bool nested_ = false;  // this process held the lock already
};

/// The lock alone, for a group of files that are rewritten together: their
/// first file carries the lock (the top-ten data file for its bulletins).
class FileLock : public LockedFile {
 public:
  explicit FileLock(std::string_view dos_path) : LockedFile(dos_path, Access::kLockOnly) {}
};

}  // namespace vistrels
