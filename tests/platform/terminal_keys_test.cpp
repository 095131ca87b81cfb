/*
 * Tests the translation of terminal input into the key strings a PC program expects. A batch of
 * named keys and Unicode characters goes in, and one string per resulting key comes out: a single
 * character, or a NUL and a scan code. The batch is translated as a whole, because an Escape may
 * combine with the input after it.
 */
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

using Inputs = std::vector<TerminalInput>;

TerminalInput Key(NamedKey key) { return {.key = key}; }
TerminalInput Char(char32_t ch) { return {.ch = ch}; }
// Builds the two-byte form of a key without a character. The NUL is made by count, since a string
// made from a literal would stop at it and be empty.
std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(PcKeys, NamedKeysBecomeScanCodes) {
  struct Case {
    NamedKey key;
    std::string pc;
  } cases[] = {
      {NamedKey::kUp, Extended(0x48)},
      {NamedKey::kDown, Extended(0x50)},
      {NamedKey::kLeft, Extended(0x4B)},
      {NamedKey::kRight, Extended(0x4D)},
      {NamedKey::kHome, Extended(0x47)},
      {NamedKey::kEnd, Extended(0x4F)},
      {NamedKey::kPageUp, Extended(0x49)},
      {NamedKey::kPageDown, Extended(0x51)},
      {NamedKey::kF1, Extended(0x3B)},
      {NamedKey::kF5, Extended(0x3F)},
      {NamedKey::kF10, Extended(0x44)},
      {NamedKey::kBackspace, "\b"},
      {NamedKey::kEnter, "\r"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PcKeys({Key(c.key)}), std::vector<std::string>{c.pc}) << static_cast<int>(c.key);
}

// Line feed and carriage return both become Enter, and 127 and 8 both become Backspace. Other
// characters are given in the PC's character set, so U+00E9 turns into the byte 0x82.
TEST(PcKeys, CharactersAreThemselvesWithThePcsEnterAndBackspace) {
  struct Case {
    char32_t ch;
    std::string pc;
  } cases[] = {{'a', "a"},   {'\n', "\r"}, {'\r', "\r"},        {127, "\b"},        {8, "\b"},
               {27, "\x1b"}, {3, "\x03"},  {U'\u00E9', "\x82"}, {U'\u2500', "\xC4"}};
  for (const Case& c : cases)
    EXPECT_EQ(PcKeys({Char(c.ch)}), std::vector<std::string>{c.pc}) << static_cast<int>(c.ch);
  // The euro sign has no place in that set; like a zero character and the empty key it yields no
  // entry at all, not an empty string.
  EXPECT_TRUE(PcKeys({Char(U'\u20AC'), Char(0), Key(NamedKey::kNone)}).empty());
}

// The pair becomes one key. Letters follow their position on the keyboard, not the alphabet, and
// digits run from 0x78 for 1 to 0x81 for 0.
TEST(PcKeys, EscapeBeforeALetterOrDigitIsAlt) {
  EXPECT_EQ(PcKeys({Char(27), Char('x')}), std::vector<std::string>{Extended(0x2D)});
  EXPECT_EQ(PcKeys({Char(27), Char('N')}), std::vector<std::string>{Extended(0x31)});
  EXPECT_EQ(PcKeys({Char(27), Char('q')}), std::vector<std::string>{Extended(0x10)});
  EXPECT_EQ(PcKeys({Char(27), Char('a')}), std::vector<std::string>{Extended(0x1E)});
  EXPECT_EQ(PcKeys({Char(27), Char('m')}), std::vector<std::string>{Extended(0x32)});
  EXPECT_EQ(PcKeys({Char(27), Char('1')}), std::vector<std::string>{Extended(0x78)});
  EXPECT_EQ(PcKeys({Char(27), Char('0')}), std::vector<std::string>{Extended(0x81)});
}

TEST(PcKeys, EscapeBeforeAnythingElseStandsAlone) {
  // The first Escape is followed by another Escape, so it stands alone; the second is still free
  // to pair with the "x".
  EXPECT_EQ(PcKeys({Char(27), Char(27), Char('x')}),
            (std::vector<std::string>{"\x1b", Extended(0x2D)}));
  EXPECT_EQ(PcKeys({Char(27), Char('[')}), (std::vector<std::string>{"\x1b", "["}));
  // A named key does not combine either, and both keys are kept in order.
  EXPECT_EQ(PcKeys({Char(27), Key(NamedKey::kUp)}),
            (std::vector<std::string>{"\x1b", Extended(0x48)}));
}

}  // namespace
}  // namespace vistrels
