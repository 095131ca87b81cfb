// The caller's character set: CP437 out as UTF-8, typed UTF-8 back to CP437.
#include "terminal/caller_charset.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/cp437.h"

namespace vistrels {
namespace {

using namespace std::string_literals;

// Control bytes leave unchanged, 0x07 as the bell and not as its picture, because the same stream
// carries escape sequences that the terminal must still recognise.
TEST(CallerCharset, OutputShowsEveryPcGlyphAndLeavesAsciiAlone) {
  EXPECT_EQ(Cp437ToUtf8("\x1b[1;37m\r\n\b\x07 az~\x7f"s), "\x1b[1;37m\r\n\b\x07 az~\x7f"s);
  EXPECT_EQ(Cp437ToUtf8("\xda\xc4\xbf\xb3\xc0\xd9"), "┌─┐│└┘");
  EXPECT_EQ(Cp437ToUtf8("\x82\xb0\xdb\xe1\xfe\xff"), "é░█ß■\u00a0");
  // Every high byte comes back as itself through the typing direction.
  for (int code = 128; code < 256; ++code) {
    std::string byte(1, static_cast<char>(code));
    Utf8ToCp437 typed;
    EXPECT_EQ(typed.Decode(Cp437ToUtf8(byte)), byte) << code;
  }
}

struct TypedCase {
  const char* name;
  std::string typed;
  std::string cp437;
};

// Characters without a CP437 code vanish with no substitute. In c3 e2 94 80 the c3 is still
// waiting when a new lead arrives, so it is dropped and e2 94 80 is read as a whole character,
// 0xc4.
TEST(CallerCharset, TypedUtf8BecomesCp437) {
  const TypedCase cases[] = {
      {"ASCII", "Ada\r\x7f\x1b[D", "Ada\r\x7f\x1b[D"},
      {"accented letters", "Éé ñ ü ß", "\x90\x82 \xa4 \x81 \xe1"},
      {"not on the PC: euro, emoji, CJK", "a€b😀c中d", "abcd"},
      {"the PC's pictures 1-31 are not typed", "☺♥→", ""},
      {"stray continuation and bad leads",
       "a\x80\xbf\xc0\xc1\xf5\xff"
       "b",
       "ab"},
      {"a character cut short by another", "\xc3\xe2\x94\x80x", "\xc4x"},
      {"a character cut short by ASCII", "\xe2\x94y", "y"},
  };
  for (const auto& c : cases) {
    Utf8ToCp437 typed;
    EXPECT_EQ(typed.Decode(c.typed), c.cp437) << c.name;
  }
}

// The decoder keeps an unfinished character between calls. With the cut at 2, the first call ends
// in c3 and returns "a", and the second starts with a9 and returns 0x82 first. The euro sign and
// the emoji must vanish even when split.
TEST(CallerCharset, CharacterSplitBetweenReadsIsResumed) {
  const std::string stream = "aé─€😀z";
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    Utf8ToCp437 typed;
    std::string got = typed.Decode(stream.substr(0, cut));
    got += typed.Decode(stream.substr(cut));
    EXPECT_EQ(got, "a\x82\xc4z") << "split at " << cut;
  }
}

}  // namespace
}  // namespace vistrels
