// The intent record's layout: a mark, the offset, the length, the bytes and a
// checksum over them, so that only a whole record is ever acted on.
#include "files/write_intent.h"

#include <cstring>

namespace vistrels {
namespace {

constexpr std::string_view kMark = "VSINTENT";
constexpr size_t kOffsetAt = 8, kLengthAt = 16, kBytesAt = 20;
constexpr size_t kChecksumAt = kBytesAt + kLongestIntent;

void PutNumber(std::string& record, size_t at, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) record[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

uint64_t NumberAt(std::string_view record, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(record[at + i])) << (8 * i);
  return value;
}

// FNV-1a over the record up to its checksum.
uint64_t ChecksumOf(std::string_view record) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : record.substr(0, kChecksumAt)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string EncodeIntent(const WriteIntent& intent) {
  std::string record = ClearedIntent();
  record.replace(0, kMark.size(), kMark);
  PutNumber(record, kOffsetAt, static_cast<uint64_t>(intent.offset), 8);
  PutNumber(record, kLengthAt, intent.bytes.size(), 4);
  record.replace(kBytesAt, intent.bytes.size(), intent.bytes);
  PutNumber(record, kChecksumAt, ChecksumOf(record), 8);
  return record;
}

std::optional<WriteIntent> DecodeIntent(std::string_view record) {
  if (record.size() < kIntentFileSize || record.substr(0, kMark.size()) != kMark)
    return std::nullopt;
  if (NumberAt(record, kChecksumAt, 8) != ChecksumOf(record)) return std::nullopt;
  size_t length = NumberAt(record, kLengthAt, 4);
  int64_t offset = static_cast<int64_t>(NumberAt(record, kOffsetAt, 8));
  if (length > kLongestIntent || offset < 0) return std::nullopt;
  return WriteIntent{offset, std::string(record.substr(kBytesAt, length))};
}

}  // namespace vistrels
