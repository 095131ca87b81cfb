// The top-ten data file parsed, checked and written.
#include "bulletin/top_ten_data.h"

#include <vector>

#include "dropfiles/caller_record.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

constexpr size_t kPlaces = kTopTenPlaces;
// Where a short data file is reported from, as the error log names it; fixed,
// so that moving code does not change what the log shows.
constexpr int kTopTenShortAt = 66;

}  // namespace

TopTenList ParseTopTen(std::string_view bytes) {
  std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() < kPlaces + 1) throw RuntimeError(ErrorNumber::kInputPastEnd, kTopTenShortAt);
  TopTenList list;
  list.bulletin_path = lines[0];
  for (size_t i = 0; i < kPlaces; ++i) {
    const std::string& line = lines[i + 1];
    size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    list.scores[i] = TextToInt32(std::string_view(line).substr(0, comma));
    list.names[i] = line.substr(comma + 1);
  }
  return list;
}

std::string FormatTopTenData(const TopTenList& list) {
  std::string bytes = list.bulletin_path + "\r\n";
  for (size_t i = 0; i < kPlaces; ++i)
    bytes += PrintNumber(list.scores[i]) + "," + list.names[i] + "\r\n";
  return bytes;
}

std::string FreshBulletinName(std::string_view base_name) {
  return std::string(base_name) + ".BLT";
}

std::string DefaultTopTenData(std::string_view base_name) {
  std::string bytes = FreshBulletinName(base_name) + "\r\n";
  for (size_t i = 0; i < kPlaces; ++i) bytes += "0,NO NAME\r\n";
  return bytes;
}

bool ReadableTopTen(std::string_view bytes) {
  if (bytes.size() > kLongestTopTenData) return false;
  std::vector<std::string> lines = SplitLines(bytes);
  if (lines.size() < kPlaces + 1 || Trim(lines[0]).empty()) return false;
  for (size_t i = 0; i <= kPlaces; ++i)
    for (char c : lines[i])
      if (static_cast<unsigned char>(c) < 32 ? c != '\t' : c == '\x7F') return false;
  return true;
}

}  // namespace vistrels
