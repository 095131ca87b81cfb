// Whole-file rewrites that a failure or a kill cannot leave half done: the new
// contents are made ready in a temporary file beside the old one and renamed
// into place.
#pragma once
#include <string>
#include <string_view>

struct stat;

namespace vistrels {

/// One file's new contents, made ready and then put in place by Commit. A
/// symbolic link is followed: its target is rewritten and the link stays.
/// The file keeps its owner and mode; a file the door may not write is
/// refused (RuntimeError 70), never replaced. Where no temporary file can be
/// made beside the file (a file the door may write in a directory it may not)
/// or its owner cannot be kept, the file is rewritten in place under its lock
/// at Commit, which is the one case a kill can leave half written.
/// Temporary files of ours left beside the file by a killed door are cleared.
class FileRewrite {
 public:
  /// Writes and syncs the new contents beside the file. Throws RuntimeError
  /// (61 for a full disk); the old file is untouched then.
  FileRewrite(std::string_view dos_path, std::string_view bytes);
  /// An uncommitted rewrite leaves the old file as it was.
  ~FileRewrite();
  FileRewrite(const FileRewrite&) = delete;
  FileRewrite& operator=(const FileRewrite&) = delete;

  /// Puts the new contents in place. Throws RuntimeError.
  void Commit();

 private:
  void PutInPlace();
  bool MakeTemporary(const struct stat* old_info);
  void Discard();

  std::string target_;
  std::string temporary_;
  std::string in_place_bytes_;
  int fd_ = -1;
  bool in_place_ = false;
};

/// Replaces the file's contents in one step (a FileRewrite committed at once).
/// Throws RuntimeError.
void RewriteFile(std::string_view dos_path, std::string_view bytes);

}  // namespace vistrels
