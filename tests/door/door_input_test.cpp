/*
 * Feeds scripted keys to DoorInput from the caller's line and the sysop's keyboard, and checks the
 * text returned, the bytes echoed and the ways a wait can end the call. Keys are queued with
 * delays on the fixture's clock, so time-outs, port re-opens and status-line redraws come about
 * while DoorInput polls and waits. An input finishes on Enter or its own time-out; otherwise the
 * wait ends the call, which RunToEnd reports as true and EndOf returns as a value. TakeSent hands
 * over the bytes sent to the caller.
 */
#include "door/door_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "display/status_line.h"
#include "door/sysop_keys.h"
#include "support/harness.h"
#include "support/pyte_screen.h"

namespace vistrels::testing {
namespace {

class DoorInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.MakeRemoteCall();
    f.door.caller.door_start_minute = 600;  // the clock starts at 10:00
    f.door.live.last_counted.time_left = 60;
    f.screen.SetWindow(1, 23);
  }
  std::string Input(const InputOptions& options) { return DoorInput(f.door, options).text; }
  // A max_length of 0 sets no limit: the wrapping test below types more than 1900 characters
  // through it.
  static InputOptions ChatLine() {
    return InputOptions{.max_length = 0, .echo_fg = 10, .auto_enter = true, .prompt_fg = 11};
  }
  DoorFixture f;
};

TEST_F(DoorInputTest, OneKeyMenuRingsTheBellWhenFullAndBackspaceMakesRoom) {
  // P fills the one-key field, Q is refused with the bell, the backspace removes P, and X takes
  // its place.
  f.line.Receive("PQ\bX\r");
  EXPECT_EQ(Input(MenuInput()), "X");
  std::string sent = f.TakeSent();
  EXPECT_NE(sent.find('\a'), std::string::npos) << "the second letter rings the bell";
  EXPECT_NE(sent.find("\b \b"), std::string::npos);
  EXPECT_EQ(sent.find('Q'), std::string::npos) << "the dropped letter is not echoed";
}

TEST_F(DoorInputTest, AnIdleInputWakesOnceASecondForItsWatchdogs) {
  f.line.Receive("\r", 40.0);  // before the idle re-open at 50 seconds
  EXPECT_EQ(Input(MenuInput()), "");
  // Forty idle seconds at one wake a second make about 40 waits, with one either way allowed.
  EXPECT_GE(f.wait.waits, 39);
  EXPECT_LE(f.wait.waits, 41);
}

TEST_F(DoorInputTest, EnterOnAnEmptyFieldGivesEmptyText) {
  f.line.Receive("\r");
  EXPECT_EQ(Input(MenuInput()), "");
}

TEST_F(DoorInputTest, DelErasesLikeBackspaceAndHighAndControlBytesAreIgnored) {
  // The literal is split after \x7f because C is a hex digit and would be read as part of the
  // escape. DEL removes B, and the control and graphics bytes before Enter add nothing, leaving
  // "AC".
  f.line.Receive(
      "AB\x7f"
      "C\x01\x1b\xb3\xdb\xff\n\r");
  EXPECT_EQ(Input(GuessInput()), "AC");
}

TEST_F(DoorInputTest, ThePcsAccentedLettersAreTyped) {
  f.line.Receive(
      "G\x94"
      "del \x82\x90\xa4\xe1\r");  // ö, é, É, ñ, ß
  EXPECT_EQ(Input(GuessInput()),
            "G\x94"
            "del \x82\x90\xa4\xe1");
  f.terminal.Press("\x81");  // ü from the sysop's keyboard
  f.terminal.Press("\r");
  EXPECT_EQ(Input(GuessInput()), "\x81");
}

TEST_F(DoorInputTest, CursorAndFunctionKeysAreNotTyped) {
  // Left, Left (SS3), Ctrl+Right, Delete, F1, F5, Home, a late cursor report.
  f.line.Receive("ad\x1b[Da\x1bOD\x1b[1;5C\x1b[3~\x1bOP\x1b[15~\x1b[H\x1b[24;80R lovelace\r");
  EXPECT_EQ(Input(GuessInput()), "ada lovelace");
  std::string sent = f.TakeSent();
  for (const char* piece : {"[D", "OD", "5C", "~", "OP", "80R"})
    EXPECT_EQ(sent.find(piece), std::string::npos) << "nothing of a sequence is echoed: " << piece;
}

TEST_F(DoorInputTest, KeySplitBetweenReadsIsOneKey) {
  // A Down key, ESC [ B, comes in three pieces. The lone ESC must be held until the rest arrives,
  // or "[" and "B" would count as typed letters.
  f.line.Receive("P\x1b");
  f.line.Receive("[", 0.1);
  f.line.Receive("B\r", 0.2);
  EXPECT_EQ(Input(MenuInput()), "P");
}

TEST_F(DoorInputTest, LoneEscapeTakesNothingWithIt) {
  f.line.Receive("\x1b");
  // By now the ESC has been given up as a key of its own, so Q is an ordinary letter.
  f.line.Receive("Q\r", 1.0);  // long after the ESC
  EXPECT_EQ(Input(MenuInput()), "Q");
  f.line.Receive("\x1bQ\r");  // ESC and a letter at once: Alt+Q on many terminals
  EXPECT_EQ(Input(MenuInput()), "Q");
}

TEST_F(DoorInputTest, SysopKeyboardDelIsTypedAsAPrintableCharacter) {
  f.terminal.Press("A");
  // The same byte erases when it comes from the caller's line; from the sysop's keyboard it goes
  // into the text.
  f.terminal.Press("\x7f");
  f.terminal.Press("\r");
  EXPECT_EQ(Input(GuessInput()), "A\x7f");
}

TEST_F(DoorInputTest, TelnetEnterAsCrLfOrCrNulIsOneEnter) {
  // The length of 4 keeps the NUL, which would otherwise end the string. The NUL or LF after a CR
  // belongs to that Enter and must not become a key of the next input.
  f.line.Receive(std::string("HI\r\0", 4) + "NEXT\r\n");
  EXPECT_EQ(Input(GuessInput()), "HI");
  EXPECT_EQ(Input(GuessInput()), "NEXT");
}

// Both sides have a key ready at the start and again a second later; the sysop's is taken first
// each time, giving "abcd".
TEST_F(DoorInputTest, KeysFromBothSidesInOnePollAreAllKept) {
  f.terminal.Press("a");
  f.line.Receive("b");
  f.terminal.Press("c", 1);
  f.line.Receive("d\r", 1);
  EXPECT_EQ(Input(GuessInput()), "abcd");
}

// A flood of the caller's bytes costs the sysop's keyboard one look a block
// of them, not one a key; the sysop's key is taken once the block is used up.
TEST_F(DoorInputTest, TheSysopsKeyboardIsLookedAtOnceTheCallersBlockIsTaken) {
  // The line now hands over its bytes in blocks: 200 ignored bytes and "a" are used up before "b"
  // is taken, with at most three looks at the keyboard instead of one for each byte.
  f.line.buffers_input = true;
  f.line.Receive(std::string(200, '\x01') + "a");
  f.terminal.Press("b");
  f.line.Receive("\r", 1);
  int looks = 0;
  f.terminal.on_read = [&] { ++looks; };
  EXPECT_EQ(Input(GuessInput()), "ab");
  EXPECT_LE(looks, 3);
}

TEST_F(DoorInputTest, TimeOutIsToldEvenWithTextTyped) {
  InputOptions options = GuessInput();
  options.timeout = 30;
  // No Enter follows, so the input can finish only by its 30-second time-out, which returns the
  // text instead of ending the call.
  f.line.Receive("ABC");
  InputResult result = DoorInput(f.door, options);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.text, "ABC");
  EXPECT_GT(f.clock.Elapsed(), 30.0);
  EXPECT_LT(f.clock.Elapsed(), 32.0);
}

TEST_F(DoorInputTest, LongChatInputWrapsAtColumn80AndKeepsEveryCharacter) {
  std::string typed;
  // At 80 columns a row, 1900 characters need at least 24 rows, more than the 23 in the window, so
  // the text also scrolls.
  for (int word = 0; typed.size() < 1900; ++word) typed += "word" + std::to_string(word) + " ";
  f.door.out.display.row = 3;
  f.door.out.display.column = 1;
  f.line.Receive(typed + "\r");
  EXPECT_EQ(Input(ChatLine()), typed) << "more than twenty wraps keep everything";
  TerminalScreen caller = RenderInTerminal(f.TakeSent());
  EXPECT_EQ(caller.RowText(3).substr(0, 6), "word0 ");
  EXPECT_EQ(caller.RowText(4).find("word"), 0u) << "the tail moved to the next row";
}

TEST_F(DoorInputTest, BackspaceAcrossAWrappedLineRejoinsIt) {
  std::string first(74, 'a');
  f.door.out.display.row = 3;
  f.door.out.display.column = 1;
  f.line.Receive(first + " bcdef");  // 'f' lands in column 80 and "bcdef" wraps
  // Five backspaces remove "bcdef" from the new row and the sixth takes the blank at the end of
  // the row above, so Z directly follows the 74 letters.
  f.line.Receive(std::string(5, '\b') + "\bZ\r", 1);
  EXPECT_EQ(Input(ChatLine()), first + "Z");
  EXPECT_EQ(f.door.out.display.row, 4) << "Enter ended the rejoined row";
}

TEST_F(DoorInputTest, KeyboardTimeoutAfter301IdleSecondsNot300) {
  f.clock.Advance(0.5);
  f.line.Receive("A", 300);  // arrives after exactly 300 idle seconds
  f.line.Receive("\r");
  EXPECT_FALSE(f.RunToEnd([&] { Input(MenuInput()); }));
  f.TakeSent();
  // Nothing is queued any more, so this input idles past the limit.
  EXPECT_TRUE(f.RunToEnd([&] { Input(MenuInput()); }));
  std::string sent = f.TakeSent();
  EXPECT_NE(sent.find("Keyboard timeout after 5.0 minutes . . ."), std::string::npos);
}

TEST_F(DoorInputTest, TimeLeftTwoKeepsTheCallerInOneEndsIt) {
  // No minute has passed yet, so the time left equals the time allowed: 2 goes on, 1 ends the
  // call.
  f.door.caller.time_allowed = 2;  // the clock stands at the door start minute
  f.line.Receive("\r");
  EXPECT_FALSE(f.RunToEnd([&] { Input(MenuInput()); }));
  f.door.caller.time_allowed = 1;
  f.line.Receive("\r");
  EXPECT_TRUE(f.RunToEnd([&] { Input(MenuInput()); }));
  EXPECT_NE(f.TakeSent().find("Sorry, but your time has expired!"), std::string::npos);
}

// The time left is counted from the clock at each check, not taken from the
// last status-line drawing: a caller whose time ran out while nothing was
// drawn (a sysop's shell, a long wait) is thrown out at the first poll.
TEST_F(DoorInputTest, TheTimeLimitCountsTheClockNotTheLastDrawing) {
  f.door.caller.time_allowed = 30;
  DrawStatusLine(f.door.out);
  ASSERT_EQ(f.door.live.last_counted.time_left, 30);
  // At 10:29:10, 29 whole minutes are used and 30 - 29 = 1 is left, which ends the call although
  // the last drawing said 30.
  f.clock.Set(10, 29, 10);
  double at = f.clock.Elapsed();
  f.line.Receive("\r", 25);
  EXPECT_TRUE(f.RunToEnd([&] { Input(MenuInput()); }));
  EXPECT_LT(f.clock.Elapsed() - at, 10.0) << "not at the next 30-second refresh, 20 s on";
  EXPECT_EQ(f.door.live.last_counted.time_left, 1) << "what the drop file gets";
}

TEST_F(DoorInputTest, IdlePortIsReopenedInBothWindowsOfARemoteCallOnly) {
  int opens_before = f.line.opens;
  // Two idle minutes pass through both re-open windows: about 2 x 3 = 6 re-opens, so 4 to 8 are
  // accepted.
  f.line.Receive("\r", 120);
  Input(MenuInput());
  int reopens = f.line.opens - opens_before;
  EXPECT_GE(reopens, 4) << "about three in each six-second window";
  EXPECT_LE(reopens, 8);
  EXPECT_TRUE(f.line.IsOpen());
  EXPECT_TRUE(f.line.CarrierEventEnabled());

  DoorFixture local;
  local.MakeLocalCall();
  local.door.caller.door_start_minute = 600;
  local.door.live.last_counted.time_left = 999;
  local.terminal.Press("\r", 120);
  DoorInput(local.door, MenuInput());
  EXPECT_EQ(local.line.opens, 0);
}

TEST_F(DoorInputTest, StatusLineIsRedrawnOncePerThirtySecondMark) {
  f.clock.Advance(1);
  int redraws = 0;
  // Blank a status cell at every poll; count the polls that find it drawn.
  f.terminal.on_read = [&] {
    // A cell no longer holding x was redrawn since the last poll; putting the x back makes each
    // redraw count once.
    if (f.screen.At(25, 1).ch != 'x') ++redraws;
    f.screen.Put(25, 1, Cell{'x', 0x70});
  };
  f.screen.Put(25, 1, Cell{'x', 0x70});
  // From 10:00:01 the 64 seconds reach 10:01:05, crossing two half-minute marks.
  f.line.Receive("\r", 64);
  Input(MenuInput());
  EXPECT_EQ(redraws, 2) << "at 10:00:30 and 10:01:00";
}

TEST_F(DoorInputTest, LostCarrierAtAPollEndsTheCallWithoutGoodbye) {
  f.door.caller.drop_file_format = kChainTxt;  // nothing to write back
  f.line.carrier = false;
  EXPECT_TRUE(f.RunToEnd([&] { Input(MenuInput()); }));
  EXPECT_EQ(f.TakeSent().find("Thank you"), std::string::npos);
  EXPECT_NE(f.Row(10).find("Carrier lost ..."), std::string::npos);
}

// Whatever ends the call while it waits for a key leaves the input as a
// value naming the end, for the one way out.
TEST(DoorInputEnds, EachEndFoundWhileWaitingIsNamed) {
  struct Case {
    const char* what;
    std::function<void(DoorFixture&)> cause;
    EndReason reason;
  } cases[] = {
      {"no key for 301 seconds", [](DoorFixture&) {}, EndReason::kKeyboardTimeOut},
      {"time used up", [](DoorFixture& g) { g.door.caller.time_allowed = 1; },
       EndReason::kTimeUsedUp},
      {"carrier lost", [](DoorFixture& g) { g.line.carrier = false; }, EndReason::kHangUp},
      {"the BBS's signal", [](DoorFixture& g) { g.door.call.end_signalled = [] { return true; }; },
       EndReason::kSignal},
      {"the sysop's F8", [](DoorFixture& g) { g.terminal.PressExtended(0x42); },
       EndReason::kSysopKick},
  };
  for (const Case& c : cases) {
    DoorFixture g;
    g.MakeRemoteCall();
    g.door.caller.door_start_minute = 600;
    // Set before the cause runs, so the time case can lower it to 1; in the others an hour
    // outlasts the 301-second limit.
    g.door.caller.time_allowed = 60;
    c.cause(g);
    std::optional<CallEnd> end = g.EndOf([&] { DoorInput(g.door, MenuInput()); });
    ASSERT_TRUE(end) << c.what;
    EXPECT_EQ(end->reason, c.reason) << c.what;
    EXPECT_FALSE(end->failure) << c.what;
  }
}

TEST_F(DoorInputTest, PressEnterTakesAnyKeyWithoutEcho) {
  // The cursor stands elsewhere to show that the prompt picks row 23 by itself.
  f.door.out.display.row = 10;
  f.line.Receive("q");
  PressEnter(f.door);
  std::string sent = f.TakeSent();
  EXPECT_NE(sent.find("\x1b[23;26f"), std::string::npos) << "centred on row 23";
  EXPECT_NE(sent.find("ENTER"), std::string::npos);
  EXPECT_EQ(sent.find('q'), std::string::npos) << "nothing echoed";
  EXPECT_EQ(RenderInTerminal(sent).RowText(23), std::string(80, ' ')) << "row 23 cleared after";
}

TEST(KeyCode, ExtendedKeysAreScanCodeTimes256) {
  // The explicit length keeps the leading NUL that marks an extended key. H is 72 and 72 x 256 =
  // 18432; D is 68 and gives 17408. A plain key is its own code, and no key is 0.
  EXPECT_EQ(KeyCode(std::string("\0H", 2)), 18432);
  EXPECT_EQ(KeyCode(std::string("\0D", 2)), 17408);
  EXPECT_EQ(KeyCode("A"), 65);
  EXPECT_EQ(KeyCode(""), 0);
}

}  // namespace
}  // namespace vistrels::testing
