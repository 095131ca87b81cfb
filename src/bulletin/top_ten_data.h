// The top-ten data file's format: the bulletin path, then ten "score,name"
// lines, parsed and written; the merge and the bulletins stand on it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vistrels {

constexpr size_t kTopTenPlaces = 10;
/// The longest data file read: far beyond eleven lines of names.
constexpr size_t kLongestTopTenData = 1 << 16;

/// The ten best callers, best first: index 0 is place 1.
struct TopTenList {
  std::string bulletin_path;  // the plain bulletin, line 1 of the data file
  std::array<int32_t, 10> scores{};
  std::array<std::string, 10> names;
  bool operator==(const TopTenList&) const = default;
};

/// The data file's contents as a list. A line without a comma is an empty
/// place with score 0. Throws RuntimeError 62 when there are fewer than 11 lines.
TopTenList ParseTopTen(std::string_view bytes);

/// The data file's contents: the bulletin path, then "score,name" lines with
/// the score printed as numbers are (" 100 ,Name").
std::string FormatTopTenData(const TopTenList& list);

/// The plain bulletin a fresh data file names: base name + ".BLT".
std::string FreshBulletinName(std::string_view base_name);

/// A fresh data file: FreshBulletinName, then ten "0,NO NAME" lines.
std::string DefaultTopTenData(std::string_view base_name);

/// True when the data file's bytes can be read as a list: at least eleven
/// lines, a bulletin path on the first, no control bytes (binary noise).
bool ReadableTopTen(std::string_view bytes);

}  // namespace vistrels
