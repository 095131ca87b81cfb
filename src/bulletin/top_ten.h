// The top-ten list: the ten best callers, their data file, and the merge of a
// caller's score into them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bulletin/game_files.h"
#include "bulletin/top_ten_data.h"
#include "platform/clock.h"

namespace vistrels {

/// Whose list it is: the door's title heads the bulletins, the files are
/// the game directory's or a member board's.
struct TopTenOwner {
  std::string title;
  GameFiles files;
};

/// A data file shorter than this is no list: it is replaced by a fresh one.
inline constexpr size_t kShortestTopTenData = 10;

/// The list as read, and the sysop's notice when a damaged data file was set
/// aside.
struct TopTenRead {
  TopTenList list;
  std::optional<std::string> notice;
};

/// Reads the list, first replacing a data file shorter than
/// kShortestTopTenData bytes and creating a missing one. A data file that
/// cannot be read is kept beside it as "<name>.bad" and replaced by a fresh
/// one, with a notice saying so. The caller holds the list's lock (FileLock on
/// the data file) when it means to write the list back. Throws RuntimeError.
TopTenRead ReadTopTen(const GameFiles& files);

/// Puts the caller into the list: a place already holding the name (compared
/// in upper case) takes the score, even a lower one; otherwise a score above
/// place 10's replaces place 10 under the proper-cased name. Then sorted best
/// first, equal scores keeping their order.
void MergeCaller(TopTenList& list, std::string_view user_name, int32_t score);

/// Merges the caller's score into the list and rewrites the data file and both
/// bulletins (dated by the clock), all under the list's lock so that several
/// nodes at once keep each other's entries. Returns the notice of a damaged
/// data file set aside, for the sysop's log. Throws RuntimeError.
std::optional<std::string> UpdateTopTen(const TopTenOwner& owner, const Clock& clock,
                                        std::string_view user_name, int32_t score);

}  // namespace vistrels
