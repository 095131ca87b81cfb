// The top-ten list: the ten best callers, their data file, and the merge of a
// caller's score into them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "bulletin/top_ten_data.h"
#include "display/output.h"

namespace vistrels {

/// The top-ten data file: the door base name without outer blanks + ".BUL".
std::string TopTenDataName(const DoorIdentity& identity);

/// Reads the list (the clock dates the log line of a damaged file), first replacing a data file
/// shorter than 10 bytes and creating a missing one. A data file that cannot be read is kept beside
/// it as "<name>.bad", logged, and replaced by a fresh one. The caller holds the list's lock
/// (FileLock on TopTenDataName) when it means to write the list back. Throws RuntimeError.
TopTenList ReadTopTen(const DoorIdentity& identity, const Clock& clock);

/// Puts the caller into the list: a place already holding the name (compared
/// in upper case) takes the score, even a lower one; otherwise a score above
/// place 10's replaces place 10 under the proper-cased name. Then sorted best
/// first, equal scores keeping their order.
void MergeCaller(TopTenList& list, std::string_view user_name, int32_t score);

/// Merges the score of the caller the output is for into the list and rewrites the data file and
/// both bulletins, all under the list's lock so that several nodes at once
/// keep each other's entries. Throws RuntimeError.
void UpdateTopTen(Output& out, int32_t score);

}  // namespace vistrels
