// The top ten's pending note: a small record beside the top-ten data file,
// rewritten in place so that a full disk does not stop it.
#include "game/top_ten_catch_up.h"

#include <optional>
#include <string>

#include "bulletin/top_ten.h"
#include "display/error_reporter.h"
#include "display/failure_words.h"
#include "files/file_lock.h"
#include "files/files.h"
#include "game/score_file.h"

namespace vistrels {
namespace {

constexpr size_t kNoteSize = 64;

std::string NoteName(const Door& door) { return door.files().top_ten_pending; }

// The note only guards against a kill: a game directory where it cannot be
// made (the door may write the files that are there, but make none) plays on
// without it.
void WriteNote(const Door& door, std::string_view user_name) {
  std::string record(user_name.substr(0, kNoteSize - 1));
  record.resize(kNoteSize, '\0');
  try {
    LockedFile(NoteName(door), LockedFile::Access::kReadWrite).ReplaceContents(record);
  } catch (const RuntimeError&) {
  }
}

std::string PendingName(const Door& door) {
  if (!FileExists(NoteName(door))) return "";
  std::optional<std::string> bytes = ReadFileBytes(NoteName(door));
  if (!bytes) return "";
  return bytes->substr(0, bytes->find('\0'));
}

}  // namespace

void NoteTopTenPending(const Door& door, std::string_view user_name) { WriteNote(door, user_name); }

void ClearTopTenPending(const Door& door) { WriteNote(door, ""); }

void CatchUpTopTen(Door& door) {
  try {
    if (PendingName(door).empty()) return;
    ScoreFile scores(door.files());  // the note is read again under the lock another node may hold
    std::string name = PendingName(door);
    if (name.empty()) return;
    if (std::optional<int32_t> score = scores.StoredScore(name)) {
      TopTenOwner owner{door.identity.title, door.files()};
      std::optional<std::string> notice = UpdateTopTen(owner, door.clock(), name, *score);
      if (notice) LogNotice(door.clock(), *notice);
    }
    ClearTopTenPending(door);
  } catch (const RuntimeError& failure) {
    LogNotice(door.clock(),
              "the top ten could not be brought up to date: " + FailureWords(failure.failure, ""));
  }
}

}  // namespace vistrels
