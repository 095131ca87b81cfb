// Member boards' spaces: the tag checked wherever a path is made from it, the
// directories made on a board's first call, the spaces listed.
#include "files/board_space.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "files/files.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

// Turns a board's tag into a directory path, makes that directory and lists the ones present.
// Paths built from a tag pass through BoardTag, which admits ASCII letters and digits alone, so
// separators and dots cannot get in. MakeBoardDirectory reports whether it made the directory,
// which tells a caller that this is the first call; CreateEmptyLike then lets a new file start
// with a model's mode.
bool IsTagCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string Directory() { return std::string(kBoardsDirectory); }

RuntimeError WriteFailure(const std::string& path, int error) {
  return RuntimeError(Failure{ErrorCodeForErrno(error), 0, path, FileAction::kWrite, error});
}

// A directory made with the mode given (true); one already there is left as
// it is (false).
bool MakeDirectory(const std::string& path, mode_t mode) {
  // Trying mkdir first, without a check before it, lets one of two nodes arriving together get
  // true and the other false.
  if (mkdir(path.c_str(), mode) == 0) {
    chmod(path.c_str(), mode);  // past the umask, as the game directory is
    return true;
  }
  struct stat info {};
  if (errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
  // Something other than a directory under that name is reported as ENOTDIR, which says more than
  // EEXIST.
  throw WriteFailure(path, errno == EEXIST ? ENOTDIR : errno);
}

}  // namespace

// "ab1" gives "AB1"; "a/b" and a nine-character tag give nullopt.
std::optional<std::string> BoardTag(std::string_view tag) {
  if (tag.empty() || tag.size() > kLongestBoardTag) return std::nullopt;
  if (!std::all_of(tag.begin(), tag.end(), IsTagCharacter)) return std::nullopt;
  std::string upper(tag);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  return upper;
}

std::string BoardDirectory(std::string_view tag) {
  if (tag.empty()) return "";
  std::optional<std::string> sound = BoardTag(tag);
  if (!sound) throw RuntimeError(Failure{ErrorNumber::kBadFileName, 0, std::string(tag)});
  return Directory() + "/" + *sound + "/";
}

bool MakeBoardDirectory(std::string_view tag) {
  std::string board = BoardDirectory(tag);
  if (board.empty()) return false;
  struct stat game_directory {};
  if (stat(".", &game_directory) != 0)
    throw RuntimeError(Failure{ErrorCodeForErrno(errno), 0, ".", FileAction::kUse, errno});
  mode_t mode = game_directory.st_mode & 07777;
  // The parent must exist before the board's directory can be made; its result is dropped because
  // it says nothing about this board.
  MakeDirectory(Directory(), mode);
  return MakeDirectory(board.substr(0, board.size() - 1), mode);
}

void CreateEmptyLike(std::string_view dos_path, std::string_view model) {
  struct stat model_info {};
  if (stat(ResolveDosPath(model).c_str(), &model_info) != 0) return;
  std::string path = ResolveDosPath(dos_path);
  // Owner write is added so that a read-only model still yields a file that can be filled.
  mode_t mode = (model_info.st_mode & 07777) | S_IWUSR;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    if (errno == EEXIST) return;  // another node's first call made it
    throw WriteFailure(path, errno);
  }
  // errno is saved here because close may change it.
  int failed = fchmod(fd, mode) == 0 ? 0 : errno;  // past the umask
  close(fd);
  if (failed) throw WriteFailure(path, failed);
}

std::vector<std::string> BoardTags() {
  std::vector<std::string> tags;
  DIR* listing = opendir(Directory().c_str());
  if (!listing) return tags;
  while (dirent* entry = readdir(listing)) {
    std::optional<std::string> tag = BoardTag(entry->d_name);
    struct stat info {};
    std::string path = Directory() + "/" + entry->d_name;
    // A name must already be in upper case, since BoardDirectory would build a different path for
    // "abc".
    if (tag && *tag == entry->d_name && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      tags.push_back(*tag);
  }
  closedir(listing);
  // readdir promises no order.
  std::sort(tags.begin(), tags.end());
  return tags;
}

}  // namespace vistrels
