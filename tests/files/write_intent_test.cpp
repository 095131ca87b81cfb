// The intent record: read back whole, and never acted on when cleared, cut
// short or damaged.
#include "files/write_intent.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// Encodes intents and decodes them again, then cuts, alters or clears a record and expects no
// intent from it. Decoding reports a bad record as an empty optional.
TEST(WriteIntent, ReadsBackWhatWasRecorded) {
  // The last case pairs an offset too large for 32 bits with the longest text allowed.
  for (const WriteIntent& intent : {WriteIntent{4094, "\x64\0\0\0"}, WriteIntent{0, ""},
                                    WriteIntent{1ll << 40, std::string(kLongestIntent, 'x')}}) {
    std::string record = EncodeIntent(intent);
    EXPECT_EQ(record.size(), kIntentFileSize);
    EXPECT_EQ(DecodeIntent(record), intent) << intent.offset;
  }
}

TEST(WriteIntent, ACutOrDamagedOrClearedRecordHoldsNone) {
  std::string record = EncodeIntent({4094, "\x64\0\0\0"});
  for (size_t length = 0; length < record.size(); ++length)
    EXPECT_EQ(DecodeIntent(record.substr(0, length)), std::nullopt) << length;
  for (size_t at = 0; at < 92; ++at) {
    std::string damaged = record;
    // Flips a single bit, so one changed byte anywhere in the tested range must be noticed.
    damaged[at] ^= 0x10;
    EXPECT_EQ(DecodeIntent(damaged), std::nullopt) << at;
  }
  EXPECT_EQ(DecodeIntent(ClearedIntent()), std::nullopt);
}

}  // namespace
}  // namespace vistrels
