/*
 * Presses the sysop's keys during a simulated call and checks the call state, the local screen and
 * the bytes sent to the caller. Keys with an immediate effect go straight to HandleSysopKey; chat,
 * shell and exit are run through DoorInput, with key presses and caller input queued beforehand at
 * set seconds. Those times decide which mode takes a key: the input, a chat or the pause that
 * follows a chat or shell. RunToEnd gives true when the program ended and false when the input
 * simply returned. What shows only during a chat is sampled in on_read, since the earlier screen
 * is back by the time the input returns.
 */
#include "door/sysop_keys.h"

#include <gtest/gtest.h>

#include "display/display.h"
#include "display/screen_helpers.h"
#include "display/status_line.h"
#include "door/door_files.h"
#include "door/door_init.h"
#include "door/door_input.h"
#include "door/sysop_session.h"
#include "support/harness.h"
#include "support/pyte_screen.h"

namespace vistrels::testing {
namespace {

// Extended keys carry the scan code in the high byte and zero in the low one, so they cannot be
// mistaken for characters. PressExtended takes the bare scan code, hence kF10 >> 8, which is 0x44.
constexpr int kUp = 0x4800, kLeft = 0x4B00, kHome = 0x4700, kF3 = 0x3D00, kF4 = 0x3E00,
              kF5 = 0x3F00, kF7 = 0x4100, kF8 = 0x4200, kF9 = 0x4300, kF10 = 0x4400, kAltX = 0x2D00,
              kAltN = 0x3100;

class SysopKeysTest : public ::testing::Test {
 protected:
  // Draws the status line at once, so that TimeLeftShown has a number to read on row 25 before the
  // first key.
  void SetUp() override {
    f.MakeRemoteCall();
    f.door.identity = {"Vistrels", "Wexlan", " v1.4"};
    f.door.caller.door_start_minute = 600;
    DrawStatusLine(f.door.out);
  }
  // Handles the key as pressed outside a chat: the last argument is the chat flag.
  void Key(int code) { HandleSysopKey(f.door, code, false); }
  // A chat from F10 inside a menu input, ended by the sysop's ESC after
  // `seconds`; the pause after the chat and then the menu input take Enter.
  void ChatInMenuInput(DoorFixture& g, double seconds) {
    g.terminal.PressExtended(kF10 >> 8);
    g.terminal.Press("\x1b", seconds);
    // The Enters must come after the ESC, or the chat would take them as typed text. With 20
    // seconds the ESC comes at 20, the Enter for the pause at 25 and the one for the menu at 26.
    g.line.Receive("\r", seconds + 5);
    g.line.Receive("\r", seconds + 6);
    EXPECT_FALSE(g.RunToEnd([&] { DoorInput(g.door, MenuInput()); }));
  }
  // Reads the minutes from columns 70 to 73 of the status line as drawn, so a key that changes the
  // state without redrawing fails the test. stoi skips leading blanks.
  int TimeLeftShown() { return std::stoi(f.Row(25).substr(69, 4)); }
  DoorFixture f;
};

// A negative adjustment is time given: three presses of 5 minutes make -15, and the time shown
// rises by 15.
TEST_F(SysopKeysTest, UpThreeTimesGivesFifteenMinutes) {
  int before = TimeLeftShown();
  for (int i = 0; i < 3; ++i) Key(kUp);
  EXPECT_EQ(f.door.live.time_adjustment, -15);
  EXPECT_EQ(TimeLeftShown(), before + 15);
}

TEST_F(SysopKeysTest, LeftHasNoLowerBound) {
  f.door.live.security_level = 0;
  Key(kLeft);
  EXPECT_EQ(f.door.live.security_level, -1);
}

TEST_F(SysopKeysTest, SwitchKeysToggleAndShowTheHelpPageBrackets) {
  struct Case {
    int key;
    int column;
    bool CallState::*flag;
  } cases[] = {{kF3, 12, &CallState::printer},
               {kF4, 24, &CallState::page_bell},
               {kF7, 47, &CallState::caller_alarm}};
  for (const Case& c : cases) {
    // Starts from on, so the first press must show N and the second Y, whatever the call began
    // with.
    f.door.live.*c.flag = true;
    Key(c.key);
    EXPECT_FALSE(f.door.live.*c.flag);
    EXPECT_EQ(f.screen.At(25, c.column).ch, 'N');
    Key(c.key);
    EXPECT_EQ(f.screen.At(25, c.column).ch, 'Y');
    EXPECT_EQ(f.door.out.display.status_page, StatusPage::kHelp);
  }
  // The switch keys leave the help page up; Home brings back the call page.
  Key(kHome);
  EXPECT_EQ(f.door.out.display.status_page, StatusPage::kCall);
}

// With DOOR.SYS the flag stays empty. With PCBOARD.SYS a key sets its own letter even over the
// other one, so ALT-N turns X into N; pressed again on its own letter, ALT-N goes back to a blank.
TEST_F(SysopKeysTest, AltXAndAltNChangeThePcboardFlagOnlyForPcboardFormats) {
  f.door.caller.drop_file_format = kDoorSys;
  Key(kAltX);
  EXPECT_EQ(f.door.live.pcboard_sysop_flag, "");
  f.door.caller.drop_file_format = kPcboardSys;
  f.door.live.pcboard_sysop_flag = " ";
  Key(kAltX);
  EXPECT_EQ(f.door.live.pcboard_sysop_flag, "X");
  EXPECT_EQ(f.screen.At(24, 74).ch, 'X');
  Key(kAltN);
  EXPECT_EQ(f.door.live.pcboard_sysop_flag, "N") << "ALT-N after ALT-X";
  Key(kAltN);
  EXPECT_EQ(f.door.live.pcboard_sysop_flag, " ");
}

// HandleSysopKey does not run a chat, shell or exit itself; it returns the action for the input to
// carry out. F10 and ESC depend on the chat flag: F10 opens a chat only outside one, ESC ends one
// only inside. The cases share one call, so the effects of Up and F9 stay for the cases after
// them.
TEST_F(SysopKeysTest, EachKeyAsksTheInputForItsAction) {
  struct Case {
    int key;
    bool chat;
    SysopAction action;
  } cases[] = {{kF10, false, SysopAction::kChat}, {kF10, true, SysopAction::kNone},
               {27, true, SysopAction::kEndChat}, {27, false, SysopAction::kNone},
               {kF5, false, SysopAction::kShell}, {kF5, true, SysopAction::kShell},
               {kF8, true, SysopAction::kExit},   {kUp, true, SysopAction::kNone},
               {kF9, false, SysopAction::kNone},  {'A', false, SysopAction::kNone}};
  for (const Case& c : cases) {
    EXPECT_EQ(HandleSysopKey(f.door, c.key, c.chat), c.action) << c.key << " in chat " << c.chat;
  }
}

TEST_F(SysopKeysTest, F9TwiceBlanksThenBringsBackAFreshStatusLine) {
  // Gives row 5 something to lose; otherwise the blank row below would prove nothing.
  f.screen.Put(5, 5, Cell{'Q', 0x07});
  Key(kF9);
  EXPECT_FALSE(f.door.live.local_display);
  EXPECT_EQ(f.Row(5), std::string(80, ' '));
  EXPECT_EQ(f.Row(25), std::string(80, ' '));
  Key(kF9);
  EXPECT_TRUE(f.door.live.local_display);
  EXPECT_NE(f.Row(24).find("John Smith"), std::string::npos);
  // The window must end at row 23 again, or scrolling text would run over the status line on rows
  // 24 and 25.
  EXPECT_EQ(f.screen.WindowBottom(), 23);
}

TEST_F(SysopKeysTest, F8EndsTheCallWithGoodbyeAndTheDropFileWrittenBack) {
  // Replaces the fixture's plain remote call with one started from a DOOR.SYS, so that the exit
  // has a drop file to write.
  PrepareDoorSysCall(f);
  DoorInit(f.door);
  f.terminal.PressExtended(0x42);
  // True here: F8 ends the program from inside the input, which never returns a line.
  EXPECT_TRUE(f.RunToEnd([&] { DoorInput(f.door, MenuInput()); }));
  EXPECT_NE(f.line.sent.find("Thank you for using"), std::string::npos);
  EXPECT_NE(f.dir.Read("DOOR.SYS").find("JOHN SMITH"), std::string::npos);
  (void)kF8;
}

TEST_F(SysopKeysTest, RestoredCellWithBlinkBitComesBackBlinking) {
  SavedScreen saved = SaveScreen(f.door.out);
  // A saved cell holds the attribute in the high byte and the character in the low one. 0x9C
  // splits into the blink bit 0x80, background 1 (blue) and foreground 12 (light red). Index 0 is
  // row 1, column 1.
  saved[0] = static_cast<uint16_t>((0x9C << 8) | 'B');  // blinking light red on blue
  // Throws away what was sent so far, so the checks below see the restore alone.
  f.TakeSent();
  RestoreScreen(f.door, saved);
  EXPECT_EQ(f.screen.At(1, 1), (Cell{'B', 0x9C}));
  EXPECT_NE(f.line.sent.find("\x1b[1;31;44m\x1b[5;31;44mB"), std::string::npos)
      << "bright red keeps its intensity and blinks";
  EXPECT_NE(f.line.sent.find("\x1b[1;1f\x1b[1;37;44m\x1b[0m\x1b[1;1f\x1b[1;31;44m"),
            std::string::npos)
      << "the first run starts unblinking, so the blinking cell opens a new one";
  EXPECT_EQ(RenderInTerminal(f.line.sent).At(1, 1).bg, "blue");
}

// A chat's start time and length, with the minutes the caller must get back for it.
struct ChatCase {
  int start_h, start_m, start_s;
  double seconds;
  int minutes_given;
};

class ChatMinutesTest : public SysopKeysTest, public ::testing::WithParamInterface<ChatCase> {};

TEST_P(ChatMinutesTest, ChatMinutesAreGivenBackByTheClockMinute) {
  const ChatCase& c = GetParam();
  f.clock.Set(c.start_h, c.start_m, c.start_s);
  // Lets the door start in the same minute as the chat, so no other minutes play into the count.
  f.door.caller.door_start_minute = static_cast<int16_t>(c.start_h * 60 + c.start_m);
  ChatInMenuInput(f, c.seconds);
  EXPECT_EQ(f.door.live.time_adjustment, -c.minutes_given);
  EXPECT_FALSE(f.door.out.note.chatting);
}

// What counts is how often the clock's minute changes, not the seconds passed. From 10:59:50, 20
// seconds reach 11:00:10: minute 659 to 660, so 1. From 10:00:05, 50 seconds stay within 10:00, so
// 0. From 23:59:30, 90 seconds reach 00:01:00, which must count as 2 across midnight and not as a
// large negative number.
INSTANTIATE_TEST_SUITE_P(Chats, ChatMinutesTest,
                         ::testing::Values(ChatCase{10, 59, 50, 20, 1}, ChatCase{10, 0, 5, 50, 0},
                                           ChatCase{23, 59, 30, 90, 2}));

TEST_F(SysopKeysTest, ChatShowsBothSidesAndTheInterruptedInputGoesOn) {
  f.door.out.display.row = 15;
  f.door.out.display.column = 19;
  // Typed before the chat and left without Enter. These two letters must survive it, so that the
  // "C" and Enter at second 7 make "ABC".
  f.line.Receive("AB");
  f.terminal.PressExtended(0x44, 1);  // F10
  f.line.Receive("hello sysop\r", 2);
  f.terminal.Press("h", 3);
  f.terminal.Press("i", 3);
  f.terminal.Press("\r", 3);
  f.terminal.Press("\x1b", 4);
  // The pause takes this key and drops it: no "x" may turn up in the text returned.
  f.line.Receive("x", 6);  // PressEnter after the chat
  f.line.Receive("C\r", 7);
  bool chat_row_seen = false;
  f.terminal.on_read = [&] {
    chat_row_seen |= f.door.out.note.chatting && f.Row(3).find("hello sysop") != std::string::npos;
  };
  EXPECT_EQ(DoorInput(f.door, GuessInput()).text, "ABC");
  EXPECT_FALSE(f.door.out.note.chatting);
  // Bright green. Typed chat characters go out one by one, each with its colour before it and a
  // reset after it, so the checks look for single letters; "y" occurs only in what the caller
  // typed.
  const std::string light_green = "\x1b[1;32;40m";
  EXPECT_NE(f.line.sent.find(light_green + "h\x1b[0m"), std::string::npos) << "the sysop's side";
  EXPECT_NE(f.line.sent.find(light_green + "y\x1b[0m"), std::string::npos) << "the caller's side";
  EXPECT_TRUE(chat_row_seen) << "the local screen showed the caller's line during the chat";
}

// The line typed before F10, its wrapped row included, is the line the
// input goes on with after the chat: backspace still rejoins the wrap.
TEST_F(SysopKeysTest, AChatKeepsTheWrappedLineTypedBeforeIt) {
  // From column 1 the 74 letters fill columns 1 to 74, the space takes 75 and "bcdef" 76 to 80,
  // which sets off the wrap.
  std::string first(74, 'a');
  f.door.out.display.row = 3;
  f.door.out.display.column = 1;
  f.line.Receive(first + " bcdef");  // 'f' lands in column 80 and "bcdef" wraps
  f.terminal.PressExtended(kF10 >> 8, 1);
  f.line.Receive("in chat\r", 2);
  f.terminal.Press("\x1b", 3);
  f.line.Receive("\r", 4);  // the pause after the chat
  // Six backspaces take away the five letters of "bcdef" and the space before them. That works
  // only if the input still knows that row 4 continues row 3. The "Z" then follows the 74 letters.
  f.line.Receive(std::string(6, '\b') + "Z\r", 5);
  std::string typed;
  EXPECT_FALSE(f.RunToEnd([&] { typed = DoorInput(f.door, InputOptions{.max_length = 0}).text; }));
  EXPECT_EQ(typed, first + "Z");
  // Enter moves down one row, so ending on row 4 means the input was back on row 3.
  EXPECT_EQ(f.door.out.display.row, 4) << "Enter ended the rejoined row";
}

// A shell from inside a chat comes back to the chat line it interrupted;
// the sysop's ESC at the pause after the shell ends that pause only.
TEST_F(SysopKeysTest, AShellTakenFromAChatGoesBackToTheChat) {
  f.line.Receive("AB");
  f.terminal.PressExtended(kF10 >> 8, 1);
  // Left without Enter, so the chat line is still open when F5 comes. "more" must then land right
  // behind it.
  f.line.Receive("chat1", 2);
  f.terminal.PressExtended(kF5 >> 8, 3);
  // The first ESC meets the pause after the shell, the second one at second 6 meets the chat. If
  // the first ended the chat as well, "more" would go into the caller's guess.
  f.terminal.Press("\x1b", 4);
  f.line.Receive("more\r", 5);
  f.terminal.Press("\x1b", 6);
  f.line.Receive("\r", 7);  // the pause after the chat
  f.line.Receive("C\r", 8);
  bool chat_line_seen = false;
  f.terminal.on_read = [&] {
    // Row 3 is the first chat line; nine columns hold "chat1" and "more" with nothing between
    // them.
    chat_line_seen |= f.door.out.note.chatting && f.Row(3).substr(0, 9) == "chat1more";
  };
  std::string typed;
  EXPECT_FALSE(f.RunToEnd([&] { typed = DoorInput(f.door, GuessInput()).text; }));
  EXPECT_EQ(typed, "ABC");
  EXPECT_EQ(f.terminal.shells, 1);
  EXPECT_TRUE(chat_line_seen);
  EXPECT_FALSE(f.door.out.note.chatting);
}

// The pause after a shell is a mode like the others: F10 there opens a chat
// over it, and each end gives back the mode below, the pause, then the line.
TEST_F(SysopKeysTest, AChatFromThePauseAfterAShellGivesThePauseBack) {
  f.line.Receive("AB");
  // The modes stack up here: line, pause after the shell, chat. The ESC at 4 closes the chat, the
  // Enter at 5 its own pause, the Enter at 6 the shell's pause, and only then does "C" reach the
  // line.
  f.terminal.PressExtended(kF5 >> 8, 1);
  f.terminal.PressExtended(kF10 >> 8, 2);
  f.line.Receive("hi\r", 3);
  f.terminal.Press("\x1b", 4);
  f.line.Receive("\r", 5);  // the pause after the chat
  f.line.Receive("\r", 6);  // the pause after the shell, given back
  f.line.Receive("C\r", 7);
  bool chat_seen = false;
  f.terminal.on_read = [&] { chat_seen |= f.door.out.note.chatting && f.Row(3).find("hi") == 0; };
  std::string typed;
  EXPECT_FALSE(f.RunToEnd([&] { typed = DoorInput(f.door, GuessInput()).text; }));
  EXPECT_EQ(typed, "ABC");
  EXPECT_EQ(f.terminal.shells, 1);
  EXPECT_TRUE(chat_seen);
  EXPECT_FALSE(f.door.out.note.chatting);
  // The first and the last place found are the same, so the chat ended exactly once.
  size_t ended = f.line.sent.find("Sysop CHAT ended at");
  ASSERT_NE(ended, std::string::npos);
  EXPECT_EQ(ended, f.line.sent.rfind("Sysop CHAT ended at"));
}

TEST_F(SysopKeysTest, F10DuringChatDoesNothing) {
  f.terminal.PressExtended(kF10 >> 8);
  // If this press opened a second chat, the single ESC would not be enough to get back to the menu
  // input, and the announcement would be sent twice.
  f.terminal.PressExtended(kF10 >> 8, 1);
  f.terminal.Press("\x1b", 2);
  f.line.Receive("\r", 3);
  f.line.Receive("Q\r", 4);
  std::string typed;
  EXPECT_FALSE(f.RunToEnd([&] { typed = DoorInput(f.door, MenuInput()).text; }));
  EXPECT_EQ(typed, "Q") << "one chat, ended by one ESC";
  EXPECT_FALSE(f.door.out.note.chatting);
  size_t announced = f.line.sent.find("Sysop CHAT active at");
  ASSERT_NE(announced, std::string::npos);
  EXPECT_EQ(announced, f.line.sent.rfind("Sysop CHAT active at"));
}

TEST_F(SysopKeysTest, ChatWithTheDisplayOffShowsThenBlanksAgain) {
  f.door.live.local_display = false;
  bool shown_during_chat = false;
  // Watches row 1 while the chat runs, because the screen is blank again once the input returns.
  f.terminal.on_read = [&] {
    if (f.door.out.note.chatting)
      shown_during_chat |= f.Row(1).find("Sysop CHAT active at") != std::string::npos;
  };
  ChatInMenuInput(f, 1);
  EXPECT_TRUE(shown_during_chat);
  EXPECT_FALSE(f.door.live.local_display);
  // Checks rows 1 to 23, the part above the status line.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(f.Row(row), std::string(80, ' ')) << row;
}

TEST_F(SysopKeysTest, ShellRunsOnTheSysopTerminalAndTheCallerScreenComesBack) {
  Display(f.door.out, "Your Guess? > ", {.fg = 14, .row = 15, .column = 19});
  f.line.Receive("EIN");
  f.terminal.PressExtended(kF5 >> 8, 1);
  bool told_caller = false;
  // Runs while the shell is active, so this also proves the order: the caller must have the notice
  // before the shell takes over.
  f.terminal.on_shell = [&] {
    told_caller = f.line.sent.find("Sysop has exited to DOS ...") != std::string::npos;
    // Moves the clock on by 400 seconds, as a long shell would. The Enters at 401 and 402 come
    // after it, and the input must still be waiting for them rather than have timed out.
    f.clock.Advance(400);  // the shell's time is no caller inactivity
  };
  f.line.Receive("\r", 401);  // the pause after the shell
  f.line.Receive("\r", 402);
  std::string typed;
  EXPECT_FALSE(f.RunToEnd([&] { typed = DoorInput(f.door, GuessInput()).text; }));
  EXPECT_EQ(f.terminal.shells, 1);
  EXPECT_TRUE(told_caller);
  EXPECT_EQ(typed, "EIN");
  EXPECT_EQ(f.Row(15).substr(18, 14), "Your Guess? > ");
  // Replays the whole stream as the caller's terminal would show it, so the caller's screen is
  // checked apart from the local one.
  TerminalScreen caller = RenderInTerminal(f.line.sent);
  EXPECT_EQ(caller.RowText(15).substr(18, 14), "Your Guess? > ");
}

// With F9's local display off the local screen is blank; the caller still
// gets back the screen it had, after a chat as after a shell.
TEST_F(SysopKeysTest, ChatOrShellWithTheDisplayOffGivesTheCallerItsScreenBack) {
  for (bool chat : {true, false}) {
    // A fresh call for each pass, so the shell pass does not start from what the chat pass left on
    // the screen.
    DoorFixture g;
    g.MakeRemoteCall();
    g.door.caller.door_start_minute = 600;
    ClearScreen(g.door.out);
    Display(g.door.out, "The Vistrel Name is: > ***** *****", {.fg = 11, .row = 5, .column = 10});
    Display(g.door.out, "Your Guess? > ", {.fg = 14, .row = 15, .column = 19});
    // Turned off after the text is drawn. The caller's screen can then not be taken back from the
    // local one, which is blank.
    HandleSysopKey(g.door, kF9, false);
    ASSERT_FALSE(g.door.live.local_display);
    if (chat) {
      ChatInMenuInput(g, 1);
    } else {
      g.terminal.PressExtended(kF5 >> 8);
      g.line.Receive("\r", 2);
      g.line.Receive("\r", 3);
      EXPECT_FALSE(g.RunToEnd([&] { DoorInput(g.door, MenuInput()); }));
    }
    TerminalScreen caller = RenderInTerminal(g.line.sent);
    // Columns count from 1 and string positions from 0: column 10 is position 9.
    EXPECT_EQ(caller.RowText(5).substr(9, 34), "The Vistrel Name is: > ***** *****") << chat;
    EXPECT_EQ(caller.RowText(15).substr(18, 14), "Your Guess? > ") << chat;
    // Colour 11 is light cyan, which the terminal reports as "cyan" with bold apart, so the
    // colours come back too and not just the text.
    EXPECT_EQ(caller.At(5, 10).fg, "cyan") << chat;
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(g.Row(row), std::string(80, ' ')) << row;
  }
}

}  // namespace
}  // namespace vistrels::testing
