#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vistrels {
namespace {

std::string Utf8(char32_t glyph) {
  std::string out;
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | (glyph >> 6));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (glyph >> 12));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
  return out;
}

// Python's own cp437 codec is an independent table for codes 128-255.
TEST(Cp437, UpperHalfMatchesAnIndependentTable) {
  FILE* pipe = popen(
      "/usr/bin/python3 -c \"import sys; "
      "sys.stdout.buffer.write(bytes(range(128, 256)).decode('cp437').encode('utf-8'))\"",
      "r");
  ASSERT_NE(pipe, nullptr);
  std::string expected;
  for (int ch; (ch = std::fgetc(pipe)) != EOF;) expected += static_cast<char>(ch);
  ASSERT_EQ(pclose(pipe), 0);
  std::string ours;
  for (int code = 128; code < 256; ++code) ours += Utf8(Cp437ToUnicode(static_cast<uint8_t>(code)));
  EXPECT_EQ(ours, expected);
}

TEST(Cp437, ControlCodesShowThePcPictures) {
  struct Case {
    uint8_t code;
    char32_t glyph;
  } cases[] = {{0, U' '},       {1, U'\u263A'},  {3, U'\u2665'},   {7, U'\u2022'},
               {13, U'\u266A'}, {24, U'\u2191'}, {25, U'\u2193'},  {26, U'\u2192'},
               {27, U'\u2190'}, {31, U'\u25BC'}, {127, U'\u2302'}, {'A', U'A'}};
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, EveryGlyphFindsItsCodeAgain) {
  for (int code = 1; code < 256; ++code) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_FALSE(UnicodeToCp437(U'\u20AC').has_value());  // the euro sign is not on the PC
}

TEST(UpperCasePc, TurnsAccentedSmallLettersIntoTheirCapitals) {
  // e acute, u diaeresis, n tilde, c cedilla, a ring get capitals; a
  // circumflex (0x83) has none in the PC character set and stays.
  EXPECT_EQ(UpperCasePc("pel\x82 m\x81ller pe\xa4"
                        "a \x87\x86\x83"),
            "PEL\x90 M\x9aLLER PE\xa5"
            "A \x80\x8f\x83");
  EXPECT_EQ(UpperCasePc("o'neil-smith 4th {^}"), "O'NEIL-SMITH 4TH {^}");
}

}  // namespace
}  // namespace vistrels
