// The member-boards file: each board's tag and the addresses its callers come
// from, every word checked, and who is admitted.
#include "settings/member_boards.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// Parses the text of a member-boards file and asks the result who may come in. The text mixes CRLF
// and LF line ends, a comment, a blank line and doubled spaces, all of which must parse. The read
// gives either boards or a fault, so boards is asserted before it is dereferenced.
TEST(MemberBoards, AdmitsABoardOnlyFromItsAddresses) {
  MemberBoardsRead read = ParseMemberBoards(
      "# tag, then addresses\r\n\r\nabc 192.0.2.7  2001:DB8:0::7\nOPEN any\n", "members.cfg");
  ASSERT_TRUE(read.boards) << read.fault;
  const MemberBoards& boards = *read.boards;
  EXPECT_TRUE(boards.Admits("ABC", "192.0.2.7"));
  EXPECT_TRUE(boards.Admits("ABC", "2001:db8::7")) << "addresses compared in one form";
  EXPECT_FALSE(boards.Admits("ABC", "192.0.2.8"));
  EXPECT_FALSE(boards.Admits("ABC", "")) << "a line that is no socket has no address";
  EXPECT_TRUE(boards.Admits("OPEN", "")) << "any: the host's choice";
  EXPECT_FALSE(boards.IsMember("XYZ"));
  // Admits does not upper-case what it is asked, so callers must pass the tag in upper case.
  EXPECT_FALSE(boards.Admits("abc", "192.0.2.7")) << "tags are held upper-cased";
}

TEST(MemberBoards, EachFaultNamesItsLine) {
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"ABC 192.0.2.7\n../x 192.0.2.7\n",
       "members.cfg line 2: \"../x\" is no board tag (1 to 8 letters or digits)"},
      {"ABC\n", "members.cfg line 1: board ABC names no address its callers come from"},
      {"ABC example.org\n",
       "members.cfg line 1: \"example.org\" is no IPv4 or IPv6 address (nor \"any\")"},
      {"ABC any\nabc 192.0.2.7\n", "members.cfg line 2: board ABC is listed twice"},
  };
  for (const Case& c : cases) {
    MemberBoardsRead read = ParseMemberBoards(c.text, "members.cfg");
    EXPECT_FALSE(read.boards) << c.text;
    EXPECT_EQ(read.fault, c.fault);
  }
}

}  // namespace
}  // namespace vistrels
