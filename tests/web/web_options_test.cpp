// vistrels-web's command line.
#include "web/web_options.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// The refused rows each break one rule: an address that is not loopback, a missing port, a port of
// 0 or above 65535, trailing characters after the port or the address, a relative or empty socket
// path. The last path has 121 characters, more than a Unix socket address can hold on Linux.
TEST(WebOptions, ListenAddressesAreLoopbackOrAUnixSocket) {
  struct Case {
    std::string text;
    bool valid;
    ListenKind kind;
    std::string host_or_path;
    int port;
  } cases[] = {
      {"127.0.0.1:8023", true, ListenKind::kTcp, "127.0.0.1", 8023},
      {"127.0.0.2:80", true, ListenKind::kTcp, "127.0.0.2", 80},
      {"localhost:9000", true, ListenKind::kTcp, "localhost", 9000},
      {"[::1]:8023", true, ListenKind::kTcp, "::1", 8023},
      {"unix:/run/vistrels-web/web.sock", true, ListenKind::kUnix, "/run/vistrels-web/web.sock", 0},
      {"0.0.0.0:8023", false, {}, "", 0},
      {"192.168.1.5:8023", false, {}, "", 0},
      {"127.0.0.1", false, {}, "", 0},
      {"127.0.0.1:0", false, {}, "", 0},
      {"127.0.0.1:70000", false, {}, "", 0},
      {"127.0.0.1:80x", false, {}, "", 0},
      {"127.0.0.1.5:80", false, {}, "", 0},
      {"unix:relative.sock", false, {}, "", 0},
      {"unix:", false, {}, "", 0},
      {"unix:/" + std::string(120, 'x'), false, {}, "", 0},
  };
  for (const Case& c : cases) {
    std::optional<ListenAddress> address = ParseListenAddress(c.text);
    // Stops the test on a mismatch, because the lines below read through the optional. For a
    // refused row the remaining columns are only fillers and are not compared.
    ASSERT_EQ(address.has_value(), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(address->kind, c.kind) << c.text;
    // A socket address is compared by its path alone; the port of 0 in its table row is not
    // checked.
    if (c.kind == ListenKind::kUnix) {
      EXPECT_EQ(address->path, c.host_or_path);
    } else {
      EXPECT_EQ(address->host, c.host_or_path);
      EXPECT_EQ(address->port, c.port);
    }
  }
}

TEST(WebOptions, DefaultsAndEveryOption) {
  WebArguments none = ParseWebArguments({});
  ASSERT_TRUE(none.options);
  EXPECT_EQ(none.options->listen.host, "127.0.0.1");
  EXPECT_EQ(none.options->listen.port, 8023);
  EXPECT_FALSE(none.options->show_names) << "names are hidden unless asked for";
  EXPECT_EQ(none.options->top_ten_file, "Wexlan.BUL");

  // --game-dir gets its value as a separate argument while the others use the equals sign, so both
  // spellings are covered in one parse.
  WebArguments all =
      ParseWebArguments({"--listen=unix:/tmp/w.sock", "--show-names=yes", "--game-dir", "/srv/game",
                         "--run-dir=/run/x", "--top-ten=/srv/TOP.BUL", "--board=bbs2"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(all.options->listen.path, "/tmp/w.sock");
  EXPECT_TRUE(all.options->show_names);
  EXPECT_EQ(all.options->game_directory, "/srv/game");
  EXPECT_EQ(all.options->run_directory, "/run/x");
  EXPECT_EQ(all.options->top_ten_file, "/srv/TOP.BUL");
  EXPECT_EQ(all.options->board_tag, "BBS2") << "tags are upper-cased";
  // Help comes back as options with a flag set, not as an error, so a caller has to look at the
  // flag before acting on the rest.
  EXPECT_TRUE(ParseWebArguments({"--help"}).options->help);
}

// A bare --listen without a value and the longer word --listener are both refused as unexpected,
// so an option is not recognised by its first letters alone. TOOLONGTAG has ten letters against
// the limit of eight.
TEST(WebOptions, NonsenseIsRefusedWithTheArgument) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--listen=0.0.0.0:80"}, "--listen takes a loopback HOST:PORT or unix:/PATH"},
      {{"--show-names=maybe"}, "--show-names takes yes or no, not '--show-names=maybe'"},
      {{"--port=80"}, "unexpected argument '--port=80'"},
      {{"--board=TOOLONGTAG"}, "--board takes 1 to 8 letters or digits, not '--board=TOOLONGTAG'"},
      {{"--board=a/b"}, "--board takes 1 to 8 letters or digits"},
      {{"--listen"}, "unexpected argument '--listen'"},
      {{"--listener=x"}, "unexpected argument '--listener=x'"},
  };
  for (const Case& c : cases) {
    WebArguments parsed = ParseWebArguments(c.arguments);
    EXPECT_FALSE(parsed.options) << c.arguments[0];
    // The expected text only has to occur somewhere in the message, which lets a row leave out the
    // end of it, as the a/b row does.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
  }
}

}  // namespace
}  // namespace vistrels
