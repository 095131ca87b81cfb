// The telnet and character-set settings from their texts and the environment.
#include "platform/line_options.h"

#include <gtest/gtest.h>

#include "support/map_environment.h"

namespace vistrels {
namespace {

// Upper and lower case are alike, but other spellings are not guessed at: "no" is not taken for
// "off", and an empty text is as unknown as "latin1". Unknown texts give nullopt, which lets the
// caller tell them from a real setting.
TEST(LineOptions, SettingTexts) {
  EXPECT_EQ(ParseTelnetSetting("on"), true);
  EXPECT_EQ(ParseTelnetSetting("OFF"), false);
  EXPECT_EQ(ParseTelnetSetting("no"), std::nullopt);
  EXPECT_EQ(ParseTelnetSetting(""), std::nullopt);
  EXPECT_EQ(ParseCharsetSetting("cp437"), CharsetChoice::kCp437);
  EXPECT_EQ(ParseCharsetSetting("utf8"), CharsetChoice::kUtf8);
  EXPECT_EQ(ParseCharsetSetting("UTF-8"), CharsetChoice::kUtf8);
  EXPECT_EQ(ParseCharsetSetting("Auto"), CharsetChoice::kAuto);
  EXPECT_EQ(ParseCharsetSetting("latin1"), std::nullopt);
}

TEST(LineOptions, FromTheEnvironment) {
  MapEnvironment environment;
  // With neither variable set, telnet is on and the character set is CP437.
  LineOptions defaults = ReadLineOptions(environment);
  EXPECT_TRUE(defaults.telnet);
  EXPECT_EQ(defaults.charset, CharsetChoice::kCp437);
  environment.variables = {{"VISTRELS_TELNET", "off"}, {"VISTRELS_CHARSET", "auto"}};
  LineOptions set = ReadLineOptions(environment);
  EXPECT_FALSE(set.telnet);
  EXPECT_EQ(set.charset, CharsetChoice::kAuto);
  // A value that does not parse falls back to the same defaults as an unset variable; it does not
  // turn telnet off.
  environment.variables = {{"VISTRELS_TELNET", "maybe"}, {"VISTRELS_CHARSET", "ebcdic"}};
  LineOptions unknown = ReadLineOptions(environment);
  EXPECT_TRUE(unknown.telnet);
  EXPECT_EQ(unknown.charset, CharsetChoice::kCp437);
}

}  // namespace
}  // namespace vistrels
