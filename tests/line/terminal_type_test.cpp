// The character set an RLogin terminal type names, by a table of types.
#include "line/terminal_type.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

TEST(CharsetOfTerminalType, BbsTerminalsCp437UnixConsolesUtf8OthersAsked) {
  const struct {
    const char* type;
    std::optional<CallerCharset> charset;
  } cases[] = {
      {"ansi", CallerCharset::kCp437},
      {"ANSI/38400", CallerCharset::kCp437},
      {"ansi-bbs/115200", CallerCharset::kCp437},
      {"pcansi", CallerCharset::kCp437},
      {"syncterm", CallerCharset::kCp437},
      {"xterm", CallerCharset::kUtf8},
      {"xterm-256color/38400", CallerCharset::kUtf8},
      {"linux", CallerCharset::kUtf8},
      {"screen.xterm-256color", CallerCharset::kUtf8},
      {"vt100-utf8", CallerCharset::kUtf8},
      {"vt100/UTF-8", std::nullopt},  // the speed's place says nothing of the type
      {"vt100", std::nullopt},
      {"dumb", std::nullopt},
      {"", std::nullopt},
      {"ansix", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetOfTerminalType(c.type), c.charset) << c.type;
}

}  // namespace
}  // namespace vistrels
