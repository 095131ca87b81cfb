// A door server's login read by each rule: a table of logins, what each gives
// or why it is refused.
#include "dropfiles/door_server_login.h"

#include <gtest/gtest.h>

#include <string>

namespace vistrels {
namespace {

using namespace std::string_literals;

// tag and name are compared for accepted logins, fault only for refused ones.
struct LoginCase {
  LoginRule rule;
  std::string client_user, server_user;
  std::string tag, name;  // empty name: refused
  std::string fault;
};

TEST(ReadDoorServerLogin, ByEachRule) {
  // The faults are compared whole, so a change of wording in the reader has to be made here too.
  const std::string kNotTagAndName = "the login is not [TAG]name";
  const std::string kBadTag = "the board tag is not 1 to 8 letters or digits";
  const std::string kBadName = "the name is not 1 to 25 printable characters";
  constexpr LoginRule kServer = LoginRule::kServerTag, kClient = LoginRule::kClientTag;
  // With kServer the tag and name come from server_user and client_user is ignored; the tag is put
  // in upper case and blanks around the name go. With kClient, client_user is the tag and all of
  // server_user is the name, so [XYZ]John keeps its brackets. Rows with 8 and 9 tag letters and
  // with 25 and 26 name characters hold the limits on both sides.
  const LoginCase cases[] = {
      {kServer, "bob", "[ABC]John Smith", "ABC", "John Smith", ""},
      {kServer, "", "[abc1]  John Smith  ", "ABC1", "John Smith", ""},
      {kServer, "", "[ABCDEFGH]J", "ABCDEFGH", "J", ""},
      {kServer, "", "[ABC]" + std::string(25, 'n'), "ABC", std::string(25, 'n'), ""},
      {kServer, "", "John Smith", "", "", kNotTagAndName},
      {kServer, "", "[ABC John", "", "", kNotTagAndName},
      {kServer, "", "", "", "", kNotTagAndName},
      {kServer, "", "[]John", "", "", kBadTag},
      {kServer, "", "[ABCDEFGHI]John", "", "", kBadTag},
      {kServer, "", "[../x]John", "", "", kBadTag},
      {kServer, "", "[A/B]John", "", "", kBadTag},
      {kServer, "", "[A.B]John", "", "", kBadTag},
      {kServer, "", "[\xc3\x89T]John", "", "", kBadTag},
      {kServer, "", "[ABC]", "", "", kBadName},
      {kServer, "", "[ABC]   ", "", "", kBadName},
      {kServer, "", "[ABC]" + std::string(26, 'n'), "", "", kBadName},
      {kServer, "", "[ABC]John\x1b[2J", "", "", kBadName},
      {kServer, "", "[ABC]John\rSmith", "", "", kBadName},
      {kServer, "", "[ABC]Jo\x7fhn", "", "", kBadName},
      {kServer, "", "[ABC]Jos\xc3\xa9", "", "", kBadName},
      {kClient, "abc", "John Smith", "ABC", "John Smith", ""},
      {kClient, "abc", "[XYZ]John", "ABC", "[XYZ]John", ""},
      {kClient, "", "John Smith", "", "", kBadTag},
      {kClient, "../etc", "John Smith", "", "", kBadTag},
      {kClient, "abc", "\tJohn", "", "", kBadName},
  };
  for (const auto& c : cases) {
    LoginReading read = ReadDoorServerLogin(c.rule, c.client_user, c.server_user);
    std::string what = c.client_user + " / " + c.server_user;
    if (c.name.empty()) {
      EXPECT_FALSE(read.login) << what;
      EXPECT_EQ(read.fault, c.fault) << what;
    } else {
      // Stops the whole test on a refusal, because the next lines dereference read.login.
      ASSERT_TRUE(read.login) << what << ": " << read.fault;
      EXPECT_EQ(read.login->board_tag, c.tag) << what;
      EXPECT_EQ(read.login->name, c.name) << what;
    }
  }
}

// Each unprintable byte becomes one question mark, so CR LF gives two, and the bracket after the
// escape byte stays.
TEST(ShownLogin, OnlyPrintableBytesAndNoMoreThanForty) {
  EXPECT_EQ(ShownLogin("[ABC]Jo\x1b[2J\r\n"), "[ABC]Jo?[2J??");
  EXPECT_EQ(ShownLogin(std::string(100, 'a')), std::string(40, 'a'));
}

}  // namespace
}  // namespace vistrels
