/*
 * Checks that names lose control bytes and DEL but keep the bytes from 0x80 up.
 */
#include "dropfiles/name_rules.h"

#include <gtest/gtest.h>

#include "dropfiles/caller_record.h"

namespace vistrels {
namespace {

TEST(NameRules, ControlBytesAndDelGoGlyphsStay) {
  std::string every_byte;
  for (int b = 1; b < 256; ++b) every_byte += static_cast<char>(b);
  // The zero byte is added apart because the loop starts at 1. Of the other 255 bytes, 31 controls
  // and DEL go, leaving 223.
  std::string kept = WithoutControls(std::string(1, '\0') + every_byte);
  EXPECT_EQ(kept.size(), 255u - 31u - 1u);
  for (char c : kept) EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 && c != '\x7f');
  EXPECT_EQ(WithoutControls("\x80\xe9 Ren\x82"), "\x80\xe9 Ren\x82");
  CallerRecord caller;
  caller.user_name = "Evil\x1b[2JX\r\n";
  caller.first_name = "Evil\x1b";
  KeepPrintableNames(caller);
  EXPECT_EQ(caller.user_name, "Evil[2JX");
  EXPECT_EQ(caller.first_name, "Evil");
}

}  // namespace
}  // namespace vistrels
