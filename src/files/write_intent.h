// The intent record of a record write that crosses a memory page: what is
// about to be written where, so that a door killed half-way through the
// write can be finished by the next one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vistrels {

/// A write of a few bytes at an offset of a shared file.
struct WriteIntent {
  int64_t offset = 0;
  std::string bytes;
  bool operator==(const WriteIntent&) const = default;
};

/// The intent file's size: one record, rewritten in place (never grown, so a
/// full disk does not stop it) and inside one page (so a kill cannot split it).
inline constexpr size_t kIntentFileSize = 128;
/// The most bytes one intent holds.
inline constexpr size_t kLongestIntent = 64;

/// The record of an intent (bytes of at most kLongestIntent), kIntentFileSize long.
std::string EncodeIntent(const WriteIntent& intent);
/// The intent a record holds; nullopt for a cleared, short or damaged one.
std::optional<WriteIntent> DecodeIntent(std::string_view record);
/// A cleared record: no write is under way.
inline std::string ClearedIntent() { return std::string(kIntentFileSize, '\0'); }

}  // namespace vistrels
