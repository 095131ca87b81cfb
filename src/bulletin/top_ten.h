// The top-ten list: the ten best callers, their data file, and the merge of a
// caller's score into them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/door_state.h"

namespace vistrels {

/// The ten best callers, best first: index 0 is place 1.
struct TopTenList {
  std::string bulletin_path;  // the plain bulletin, line 1 of the data file
  std::array<int32_t, 10> scores{};
  std::array<std::string, 10> names;
  bool operator==(const TopTenList&) const = default;
};

/// The top-ten data file: the door base name without outer blanks + ".BUL".
std::string TopTenDataName(const Door& door);

/// The data file's contents as a list. A line without a comma is an empty
/// place with score 0. Throws RuntimeError 62 when there are fewer than 11 lines.
TopTenList ParseTopTen(std::string_view bytes);

/// The data file's contents: the bulletin path, then "score,name" lines with
/// the score printed as numbers are (" 100 ,Name").
std::string FormatTopTenData(const TopTenList& list);

/// A fresh data file: base name + ".BLT", then ten "0,NO NAME" lines.
std::string DefaultTopTenData(std::string_view base_name);

/// True when the data file's bytes can be read as a list: at least eleven
/// lines, a bulletin path on the first, no control bytes (binary noise).
bool ReadableTopTen(std::string_view bytes);

/// Reads the list, first replacing a data file shorter than 10 bytes and
/// creating a missing one. A data file that cannot be read is kept beside it
/// as "<name>.bad", logged, and replaced by a fresh one. The caller holds the list's lock (FileLock
/// on TopTenDataName) when it means to write the list back. Throws RuntimeError.
TopTenList ReadTopTen(Door& door);

/// Puts the caller into the list: a place already holding the name (compared
/// in upper case) takes the score, even a lower one; otherwise a score above
/// place 10's replaces place 10 under the proper-cased name. Then sorted best
/// first, equal scores keeping their order.
void MergeCaller(TopTenList& list, std::string_view user_name, int32_t score);

/// Merges the caller's score into the list and rewrites the data file and
/// both bulletins, all under the list's lock so that several nodes at once
/// keep each other's entries. A file failure is reported through
/// ReportError (ends the program).
void UpdateTopTen(Door& door, int32_t score);

}  // namespace vistrels
