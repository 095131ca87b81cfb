// The caller's escape sequences read as single keys.
#include "line/caller_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistrels {
namespace {

constexpr int kOther = CallerKeyDecoder::kOtherSequence;

// Pushes the whole string before taking a key, all at the one time `now`. Take returns 0 when
// nothing is decided, which ends the loop; an unfinished sequence stays in the decoder, so a later
// call can complete it.
std::vector<int> Keys(CallerKeyDecoder& decoder, const std::string& bytes, double now) {
  // Without the cast a byte such as 0xb3 would be negative where char is signed.
  for (char byte : bytes) decoder.Push(static_cast<uint8_t>(byte), now);
  std::vector<int> keys;
  while (int key = decoder.Take(now)) keys.push_back(key);
  return keys;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

TEST(CallerKeys, SequencesAreOneKeyEach) {
  // Extended keys carry the PC scan code in the high byte and zero in the low one, so 0x4800 is
  // the up arrow and cannot be mistaken for a typed byte. In the overlong case ESC, [ and fourteen
  // digits are given up as one kOtherSequence; the fifteenth digit and the ~ then come through as
  // plain keys.
  const KeyCase cases[] = {
      {"plain bytes", "a\r\x7f\xb3", {'a', '\r', 0x7f, 0xb3}},
      {"arrows, CSI and SS3", "\x1b[A\x1b[B\x1bOC\x1bOD", {0x4800, 0x5000, 0x4D00, 0x4B00}},
      {"Home, End in three forms", "\x1b[H\x1bOF\x1b[1~\x1b[4~", {0x4700, 0x4F00, 0x4700, 0x4F00}},
      {"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x5200, 0x5300, 0x4900, 0x5100}},
      {"F1-F4 SS3, F5, F10, F12",
       "\x1bOP\x1bOS\x1b[15~\x1b[21~\x1b[24~",
       {0x3B00, 0x3E00, 0x3F00, 0x4400, 0x8600}},
      {"Linux console F1, F5", "\x1b[[A\x1b[[E", {0x3B00, 0x3F00}},
      {"modified arrow", "\x1b[1;5Cx", {0x4D00, 'x'}},
      {"cursor report", "\x1b[24;80Rx", {kOther, 'x'}},
      {"unknown final", "\x1b[?1;2cx", {kOther, 'x'}},
      {"ESC and a letter", "\x1bq", {27, 'q'}},
      {"ESC ESC [ A", "\x1b\x1b[A", {27, 0x4800}},
      {"Enter cuts a sequence short", "\x1b[1\r", {kOther, '\r'}},
      {"Enter after ESC O", "\x1bO\r", {kOther, '\r'}},
      {"overlong sequence is given up", "\x1b[" + std::string(14, '1') + "1~", {kOther, '1', '~'}},
  };
  for (const auto& c : cases) {
    CallerKeyDecoder decoder;
    EXPECT_EQ(Keys(decoder, c.bytes, 100.0), c.keys) << c.name;
  }
}

TEST(CallerKeys, SequenceSplitBetweenReadsIsResumed) {
  const std::string stream = "a\x1b[1;5Cb\x1bOPc\x1b[15~d";
  // Every cut is tried, both ends included, so a sequence is also broken straight after its ESC,
  // where the first half must not yield a 27.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    CallerKeyDecoder decoder;
    std::vector<int> keys = Keys(decoder, stream.substr(0, cut), 10.0);
    // The rest arrives 0.1 s later, inside the roughly 0.3 s that a lone ESC is held.
    std::vector<int> rest = Keys(decoder, stream.substr(cut), 10.1);
    keys.insert(keys.end(), rest.begin(), rest.end());
    EXPECT_EQ(keys, (std::vector<int>{'a', 0x4D00, 'b', 0x3B00, 'c', 0x3F00, 'd'})) << cut;
  }
}

TEST(CallerKeys, LoneEscapeIsAKeyOnceNothingFollows) {
  CallerKeyDecoder decoder;
  decoder.Push(27, 50.0);
  EXPECT_EQ(decoder.Take(50.1), 0);
  // Pushed at 50.0 with 0.2 s left at 50.1, the ESC is held for about 0.3 s in all.
  EXPECT_NEAR(decoder.SecondsUntilDecided(50.1), 0.2, 1e-9);
  EXPECT_EQ(decoder.Take(50.3), 27);
  // A negative answer means that no byte is waiting for a decision.
  EXPECT_LT(decoder.SecondsUntilDecided(50.3), 0);
  // The clock starts again from 0 at 86400, so 0.1 is 0.2 s after the push and 0.3 is 0.4 s after
  // it. A plain subtraction would give a large negative age and hold the key.
  decoder.Push(27, 86399.9);  // held across midnight
  EXPECT_EQ(decoder.Take(0.1), 0);
  EXPECT_EQ(decoder.Take(0.3), 27);
  // An unfinished sequence that stops is one key, not typing.
  Keys(decoder, "\x1b[", 7.0);
  EXPECT_EQ(decoder.Take(8.0), kOther);
}

}  // namespace
}  // namespace vistrels
