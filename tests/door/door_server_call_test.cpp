// A door server's call on fakes: the caller record made from the login the
// line carried or the caller typed, nothing written back, and each bad login
// or broken start refused in one line, logged, with its exit status.
#include "door/door_server_call.h"

#include <gtest/gtest.h>

#include "door/door_files.h"
#include "door/door_init.h"
#include "support/harness.h"

namespace vistrels::testing {
namespace {

using Source = LineLogin::Source;

// A call body that ends at once, so RunCall shows only what the start and the end of a call do.
CallEnd Quit() { return {EndReason::kQuit}; }

// The call body for starts that must be refused. Reaching it fails the test, yet it still returns
// an end so that RunCall can finish and the other checks report too.
CallEnd NotReached() {
  ADD_FAILURE() << "the call started";
  return {EndReason::kQuit};
}

// XYZ9 may call from any address, while the other three are tied to 192.0.2.7. ZZZ is left out on
// purpose: the NoMemberBoard case needs a well-formed tag that is not listed.
constexpr const char* kMemberBoards =
    "# the boards served\nABC 192.0.2.7 2001:db8::7\nXYZ9 any\nA 192.0.2.7\nXY 192.0.2.7\n";

// DOOR.CFG names a DOOR.SYS that is not there: a door server's call reads none.
// Its member boards call from 192.0.2.7, as this login does unless it says.
void PrepareDoorServerCall(DoorFixture& f, const std::string& options, LineLogin login) {
  f.dir.Write("DOOR.CFG", ConfigFile("DOOR.SYS"));
  f.dir.Write("MEMBERS.CFG", kMemberBoards);
  f.UseCommandLine("DOOR.CFG --member-boards=MEMBERS.CFG " + options);
  if (login.peer.empty()) login.peer = "192.0.2.7";
  f.line.login = std::move(login);
}

// With no --login option the tag is read from the brackets of the second name, and "bob" goes
// unused. "[abc]John Smith" gives board ABC, in capitals, and the name John Smith; "ansi/19200"
// splits at the slash into terminal type and speed.
TEST(DoorServerCall, TheCallerFromTheRloginStart) {
  DoorFixture f;
  PrepareDoorServerCall(f, "--line=rlogin --node=3 --time-limit=20",
                        {Source::kRlogin, "bob", "[abc]John Smith", "ansi/19200", ""});
  DoorInit(f.door);
  const CallerRecord& caller = f.door.caller;
  EXPECT_EQ(caller.user_name, "John Smith");
  EXPECT_EQ(caller.first_name, "John");
  EXPECT_EQ(caller.board_tag, "ABC");
  EXPECT_EQ(caller.time_allowed, 20);
  EXPECT_EQ(caller.node_number, 3);
  EXPECT_EQ(caller.baud_rate, "19200");
  EXPECT_FALSE(caller.local_flag);
  EXPECT_EQ(f.line.last_settings.protocol, LineProtocol::kRlogin);
  EXPECT_TRUE(f.line.last_settings.fossil);
  // One claim, for the node of the --node option. A second claim, or one for the default node 1,
  // would show in this list.
  EXPECT_EQ(f.node_locks.claimed, std::vector<int>{3});
  // "ansi" is a CP437 ANSI terminal: trusted, not asked.
  EXPECT_TRUE(f.door.config.trust_graphics);
  EXPECT_TRUE(f.door.live.ansi);
  EXPECT_EQ(f.door.config.line.charset, CharsetChoice::kCp437);
  EXPECT_NE(f.Row(24).find("(19200) John Smith"), std::string::npos) << f.Row(24);
}

// With --login=client-tag the tag is the client's user name, put in capitals, and the other name
// is taken whole, without brackets. The xterm type makes the line UTF-8.
TEST(DoorServerCall, AUtf8TerminalTypeAndAClientTag) {
  DoorFixture f;
  PrepareDoorServerCall(f, "--line=rlogin --login=client-tag",
                        {Source::kRlogin, "xyz9", "Ann Lee", "xterm-256color/38400", ""});
  DoorInit(f.door);
  EXPECT_EQ(f.door.caller.board_tag, "XYZ9");
  EXPECT_EQ(f.door.caller.user_name, "Ann Lee");
  // Neither --time-limit nor --node is given here, so 60 and 1 are the defaults.
  EXPECT_EQ(f.door.caller.time_allowed, 60);
  EXPECT_EQ(f.door.caller.node_number, 1);
  EXPECT_EQ(f.line.charset, CallerCharset::kUtf8);
}

TEST(DoorServerCall, AnUnknownTerminalTypeLeavesTheProbe) {
  DoorFixture f;
  // A tag of one letter and a name of one letter are the shortest that pass; the limits are 8 and
  // 25 characters.
  PrepareDoorServerCall(f, "--line=rlogin", {Source::kRlogin, "", "[A]B", "vt100/9600", ""});
  DoorInit(f.door);
  // vt100 is not taken as proof of ANSI, so the question stays open. No answer is queued on the
  // line, and so ANSI stays off.
  EXPECT_FALSE(f.door.config.trust_graphics);
  EXPECT_FALSE(f.door.live.ansi);
}

TEST(DoorServerCall, ATelnetUserOrALoginTypedAtThePrompt) {
  DoorFixture by_user;
  PrepareDoorServerCall(by_user, "--line=telnet --login=server-tag",
                        {Source::kTelnetUser, "", "[ABC]John Smith", "", ""});
  DoorInit(by_user.door);
  EXPECT_EQ(by_user.door.caller.user_name, "John Smith");
  EXPECT_TRUE(by_user.line.last_settings.ask_user);
  // The login came with the telnet start, so the caller must not be prompted for it again.
  EXPECT_EQ(by_user.line.sent.find("Login"), std::string::npos);

  DoorFixture typed;
  // An empty login means that the line carried none, which is what brings up the prompt. The peer
  // is still filled in, and XY is a member from that address.
  PrepareDoorServerCall(typed, "--line=telnet --login=server-tag", {});
  // The \x01 is dropped without an echo, and the backspace takes back the stray x, leaving
  // "[xy]Ann Lee" when Enter ends the line.
  typed.line.Receive("[xy]Ann\x01 Leex\b\r", 2);
  DoorInit(typed.door);
  EXPECT_EQ(typed.door.caller.board_tag, "XY");
  EXPECT_EQ(typed.door.caller.user_name, "Ann Lee");
  // The echo shows the tag as typed, in small letters; only the caller record has it in capitals.
  // A backspace is echoed as back, blank, back, to wipe the character from the caller's screen.
  EXPECT_NE(typed.line.sent.find("Login ([TAG]Your Name): [xy]Ann Leex\b \b\r\n"),
            std::string::npos)
      << typed.line.sent;
}

TEST(DoorServerCall, NothingIsWrittenBack) {
  DoorFixture f;
  PrepareDoorServerCall(f, "--line=rlogin", {Source::kRlogin, "", "[ABC]John", "ansi", ""});
  EXPECT_EQ(f.RunCall(Quit), kExitCallRan);
  // DOOR.CFG names this file and the fixture never made it, so it could exist only if the end of
  // the call had written it.
  EXPECT_FALSE(f.dir.Exists("DOOR.SYS"));
  EXPECT_FALSE(f.dir.Exists("TREVANE.ERR"));
}

// One refused start. The caller's line must be found whole, with its line end, while the log is
// compared only at its beginning, so a row may leave out the rest of a long entry.
struct RefusedLogin {
  std::string name;
  std::string options;
  LineLogin login;
  std::string typed;  // at the prompt, with no login on the line
  ExitStatus status;
  std::string caller;  // the one line the caller is told
  std::string logged;  // the error log's first line begins so
};

class DoorServerRefusal : public ::testing::TestWithParam<RefusedLogin> {};

// Told when the line itself failed. The caller gets no detail, and the reason goes to the log
// alone; a login that was read but refused is told its own reason instead.
const std::string kRefusedStart = "The door could not start. The sysop has been told.";

TEST_P(DoorServerRefusal, IsToldInOneLineAndLogged) {
  const RefusedLogin& c = GetParam();
  DoorFixture f;
  PrepareDoorServerCall(f, c.options, c.login);
  // With nothing queued the prompt runs into its 60-second limit, which is what
  // NothingTypedAtThePrompt relies on.
  if (!c.typed.empty()) f.line.Receive(c.typed);
  EXPECT_EQ(f.RunCall(NotReached), c.status);
  EXPECT_NE(f.line.sent.find(c.caller + "\r\n"), std::string::npos) << f.line.sent;
  // A caller who was told the exact reason must not get the general line as well.
  if (c.caller != kRefusedStart) {
    EXPECT_EQ(f.line.sent.find(kRefusedStart), std::string::npos);
  }
  // rfind from position 0 matches only at the very start, so the refusal must be the first thing
  // logged, with no other entry before it.
  EXPECT_EQ(f.dir.Read("TREVANE.ERR").rfind(c.logged, 0), 0u) << f.dir.Read("TREVANE.ERR");
  EXPECT_FALSE(f.dir.Exists("DOOR.SYS"));
  // The login is judged before a node is claimed, so a refused caller never takes a node from
  // another call.
  EXPECT_TRUE(f.node_locks.claimed.empty());
}

// A login that arrived but is unfit ends with kExitDropFile; a line that never gave one ends with
// kExitLine. "../x" is short enough and fails for its characters alone. In the control-character
// row the log shows the escape as "?", and joins the two names as "ABC / John?[2J" because the tag
// came apart from the name. Rows that give no peer get the member boards' address, so they fail
// for the reason they are named after.
INSTANTIATE_TEST_SUITE_P(
    Logins, DoorServerRefusal,
    ::testing::Values(
        RefusedLogin{"NoTag",
                     "--line=rlogin",
                     {Source::kRlogin, "", "John Smith", "ansi", ""},
                     "",
                     kExitDropFile,
                     "Login refused: the login is not [TAG]name.",
                     "Trevane: door server login \"John Smith\" refused: the login is not"},
        RefusedLogin{"TagWithAPath",
                     "--line=rlogin",
                     {Source::kRlogin, "", "[../x]John", "ansi", ""},
                     "",
                     kExitDropFile,
                     "Login refused: the board tag is not 1 to 8 letters or digits.",
                     "Trevane: door server login \"[../x]John\" refused"},
        RefusedLogin{"ControlCharactersInTheName",
                     "--line=rlogin --login=client-tag",
                     {Source::kRlogin, "ABC", "John\x1b[2J", "ansi", ""},
                     "",
                     kExitDropFile,
                     "Login refused: the name is not 1 to 25 printable characters.",
                     "Trevane: door server login \"ABC / John?[2J\" refused"},
        RefusedLogin{"BrokenRloginStart",
                     "--line=rlogin",
                     {Source::kRefused, "", "", "", "the RLogin start does not begin with a NUL"},
                     "",
                     kExitLine,
                     kRefusedStart,
                     "Trevane: RLogin: the RLogin start does not begin with a NUL"},
        RefusedLogin{"NothingTypedAtThePrompt",
                     "--line=telnet --login=server-tag",
                     {},
                     "",
                     kExitLine,
                     kRefusedStart,
                     "Trevane: telnet: no login typed within 60 seconds"},
        RefusedLogin{"ABadLoginTyped",
                     "--line=telnet --login=server-tag",
                     {},
                     "[A/B]Ann\r",
                     kExitDropFile,
                     "Login refused: the board tag is not 1 to 8 letters or digits.",
                     "Trevane: door server login \"[A/B]Ann\" refused"},
        RefusedLogin{"NoMemberBoard",
                     "--line=rlogin",
                     {Source::kRlogin, "", "[ZZZ]John", "ansi", ""},
                     "",
                     kExitDropFile,
                     "Login refused: the board ZZZ is not a member of this door server.",
                     "Trevane: door server login \"[ZZZ]John\" refused"},
        RefusedLogin{"AMemberBoardFromAnotherAddress",
                     "--line=rlogin",
                     {Source::kRlogin, "", "[ABC]John", "ansi", "", "198.51.100.1"},
                     "",
                     kExitDropFile,
                     "Login refused: board ABC's callers do not come from 198.51.100.1.",
                     "Trevane: door server login \"[ABC]John\" refused"}),
    [](const ::testing::TestParamInfo<RefusedLogin>& info) { return info.param.name; });

}  // namespace
}  // namespace vistrels::testing
