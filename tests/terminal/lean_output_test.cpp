/*
 * Checks a stage that takes the door's bytes and sends fewer with the same effect on the caller's
 * screen. The table pins the exact bytes for single situations, with an earlier push that brings
 * the stage into a known state. The two screen tests don't look at the bytes: they run whole
 * sequences of screens through one stage and let pyte compare the door's stream with the stage's
 * after each flush. The stage remembers cursor, colours and cells from push to push, so the order
 * of the screens matters.
 */
#include "terminal/lean_output.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "support/pyte_screen.h"

namespace vistrels {
namespace {

struct LeanCase {
  const char* what;
  std::string before;  // pushed and flushed first; its output is not looked at
  std::string door;    // the door's bytes
  std::string sent;    // what the stage sends for them, flush included
};

// "Choice?" starts in column 61 and leaves the cursor in 68, so a move there costs nothing. The
// closing reset is held back as no character follows it, and the terminal stays in bright cyan on
// black. That is why the key's 1;37;40 goes out as a mere 37.
const std::string kPrompt = "\x1b[20;61f\x1b[0;36;40m\x1b[0m\x1b[1;36;40mChoice?\x1b[0m";

// Leaves the cursor in column 12 of row 3. Redrawing the row as "Hello Earth" first differs in
// column 7, so the stage goes five columns left and sends five letters. Both tables below are
// initialised from this string, so it must stay above them.
const std::string kHello = "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[3;1fHello World";

// A colour sequence without a 0 says nothing of the attributes it doesn't name: after 1;37;40
// alone blink is still unknown, so the sequence passes as it came. The position before it waits
// for the character, which is why the two change places. Once a 0 has been seen the stage knows
// the full colour and sends just the difference.
const LeanCase kCases[] = {
    {"plain text passes as it is", "", "Hello\r\nWorld\f\b\a", "Hello\r\nWorld\f\b\a"},
    {"before the first position everything passes", "", "\x1b[1;37;40m\x1b[2J\x1b[0K",
     "\x1b[1;37;40m\x1b[2J\x1b[0K"},
    {"a colour still unknown in part passes as it came", "", "\x1b[5;1f\x1b[1;37;40mA",
     "\x1b[1;37;40m\x1b[5HA"},
    {"no move to where the cursor is", "", "\x1b[5;10fab\x1b[5;12fc", "\x1b[5;10Habc"},
    {"no colour that is overridden before a character", "",
     "\x1b[5;1f\x1b[0;31;40m\x1b[0m\x1b[0;32;40mX", "\x1b[5H\x1b[0;32;40mX"},
    {"an echoed key after its prompt", kPrompt, "\x1b[20;68f\x1b[1;37;40mP\x1b[0m", "\x1b[37mP"},
    {"a row already blank is not cleared", "\x1b[1;1f\x1b[0;37;40m\x1b[2J",
     "\x1b[3;1f\x1b[0;30;40m\x1b[0m\x1b[1;37;40m\x1b[0K\x1b[3;1f\x1b[0;30;40m\x1b[0m", "\x1b[3H"},
    {"a row clear is a move and ESC[K in its background",
     "\x1b[1;1f\x1b[0;37;44m\x1b[2J\x1b[3;5fab", "\x1b[3;1f\x1b[1;37;40m\x1b[0K",
     "\r\x1b[40m\x1b[K"},
    {"blanks already there are a cursor move", "\x1b[1;1f\x1b[0;37;40m\x1b[2J",
     "\x1b[4;1f\x1b[0;33;40m          Title", "\x1b[4;11H\x1b[33mTitle"},
    {"writing into column 80 leaves the cursor to the terminal", "\x1b[1;1f\x1b[0;37;40m\x1b[2J",
     "\x1b[2;79fABCD\x1b[2;79fAB", "\x1b[2;79H\x1b[37mABCD\x1b[2;79HAB"},
    {"a line feed on the last row every terminal has passes", "\x1b[24;1fX", "\r\n\r\nY",
     "\b\n\r\nY"},
    {"a line feed that may scroll goes in the background the door's bytes have there",
     "\x1b[1;1f\x1b[0;37;44m\x1b[2J", "\x1b[24;1fX\x1b[0m\r\n", "\x1b[24H\x1b[37mX\b\x1b[0m\n"},
    {"CP437 characters are characters", "", "\x1b[3;5f\xc9\xcd\xbb\x1b[3;8f\xbb",
     "\x1b[3;5H\xc9\xcd\xbb\xbb"},
    {"an unknown sequence passes and what it may change is forgotten", "\x1b[5;1fA",
     "\x1b[s\x1b[5;1fA", "\x1b[s\x1b[5HA"},
    {"a status request changes nothing", "\x1b[5;1f", "\x1b[6n\x1b[5;1f", "\x1b[6n"},
    {"a screen cleared and drawn again costs what changed", kHello,
     "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[3;1fHello Earth", "\x1b[5DEarth"},
    {"a clear is sent when rows past the 24th may hold something",
     "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[24;1f\r\n", "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[2;1fA",
     "\x1b[2J\x1b[2H\x1b[37mA"},
    {"a clear in another background is sent", kHello, "\x1b[0;37;44m\x1b[2J\x1b[3;1fHello World",
     "\x1b[44m\x1b[2J\x1b[3HHello World"},
    {"a clear nothing positions after leaves the cursor where it was", kHello,
     "\x1b[7;1f\x1b[0;37;44m\x1b[2J", "\x1b[7H\x1b[44m\x1b[2J"},
    {"what was drawn before an unknown sequence goes out before it", "",
     "\x1b[1;1f\x1b[0;37;40mAB\x1b[s", "\x1b[H\x1b[0;37;40mAB\x1b[s"},
};

TEST(LeanOutput, SendsTheShortestBytesWithTheSameEffect) {
  for (const LeanCase& c : kCases) {
    SCOPED_TRACE(c.what);
    LeanOutput stage;
    std::string ignored, sent;
    stage.Push(c.before, ignored);
    stage.Flush(ignored);
    stage.Push(c.door, sent);
    // A cursor move still waiting goes out here, as the lone ESC[3H of the blank row case shows;
    // colours no character has used do not.
    stage.Flush(sent);
    EXPECT_EQ(sent, c.sent);
  }
}

// Checked without a flush: the position is sent as soon as a character needs it.
TEST(LeanOutput, ASequenceSplitBetweenPushesIsReadWhole) {
  LeanOutput stage;
  std::string sent;
  stage.Push("\x1b[5;", sent);
  stage.Push("10fa", sent);
  EXPECT_EQ(sent, "\x1b[5;10Ha");
}

// Flush may leave the terminal in an older colour, but Settle sends the pending reset too. The
// move from row 5 to row 7, column 1, goes as CR LF LF, three bytes against four for ESC[7H.
TEST(LeanOutput, SettleBringsTheColoursInStepBeforeTheLineIsGivenBack) {
  LeanOutput stage;
  std::string sent;
  stage.Push("\x1b[5;1f\x1b[0;31;40mA\x1b[0m\x1b[7;1f", sent);
  stage.Settle(sent);
  EXPECT_EQ(sent, "\x1b[5H\x1b[0;31;40mA\r\n\n\x1b[0m");
}

// Screens one after the other, each flushed: redrawn after a clear, at the
// edges (a scroll, the last column, past the 24th row, a backspace at the
// row's start), around sequences the stage does not model, clears with and
// without a position after them.
const std::vector<std::string> kScreens = {
    kHello + "\x1b[23;1f",
    "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[3;1fHello Earth",
    "\x1b[23;1fbottom\r\n\r\n\r\nafter the scroll",
    "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[5;1fcleared after a scroll",
    "\x1b[2;75f\x1b[1;33;44mABCDEFGH\x1b[3;1fnext",
    "\x1b[4;1f\x1b[0;32;40mgreen\x1b[s\x1b[10;10fsaved\x1b[u!",
    "\x1b[6;1f\x1b[" + std::string(40, '1') + "m" + "long\x1b[7;1f\x1b[0;37;40mshort",
    "\x1b[0;37;41m\x1b[2J",
    "\x1b[1;1f\x1b[0;37;41m\x1b[2J\x1b[8;1f\bX\x1b[99;99fY",
    "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[10;1f\x1b[1;5;35;40mblink\x1b[0m\x1b[11;1f\x1b[0;36;44m\x1b["
    "0K",
    "\x1b[12;3f\x1b[0;37;40mab\x1b[12;1f\x1b[K\x1b[11;1f\x1b[0;37;40m\x1b[K",
    "\x1b[1;1f\x1b[0;37;40m\x1b[2J\x1b[12;1f\x1b[0;37;40m\x1b[2J\x1b[13;1fdouble clear",
    "\x1b[13;1f\x1b[0;37;40m\x1b[2J",
};

TEST(LeanOutput, EveryScreenShowsAsTheDoorsOwnBytesWouldLeaveIt) {
  // A single stage sees all the screens, so a wrong idea of the terminal left by one of them shows
  // up in a later one.
  LeanOutput stage;
  std::vector<testing::StreamPiece> pieces;
  for (const std::string& screen : kScreens) {
    testing::StreamPiece piece{screen, ""};
    stage.Push(screen, piece.second);
    // The flush has to come before the piece is stored, since the cursor is compared after each
    // piece and a waiting move would make it differ.
    stage.Flush(piece.second);
    pieces.push_back(piece);
  }
  // The stage is never told the terminal's size, so the same bytes must hold on all three: with a
  // 25th row, without one, and with lines that do not wrap at column 80.
  for (auto [rows, columns] : {std::pair{25, 80}, {24, 80}, {30, 100}}) {
    std::string compared = testing::CompareInTerminal(pieces, rows, columns);
    // rfind from position 0 tests for a prefix; a difference is reported in other words and is
    // printed with the failure.
    EXPECT_EQ(compared.rfind("same ", 0), 0u) << rows << "x" << columns << " " << compared;
  }
}

// One piece of what a door might send, drawn from a fixed-seed generator:
// mostly positions, colours and text, now and then what the stage does not
// model or the edges of the screen.
std::string RandomPiece(std::mt19937& random) {
  // pick gives 0 to n - 1 and needs n above 0; number gives 1 to n as text, because rows and
  // columns start at 1.
  auto pick = [&](int n) { return static_cast<int>(random() % n); };
  auto number = [&](int n) { return std::to_string(1 + pick(n)); };
  // The escape and the 7 are separate literals because a hex escape takes all the hex digits that
  // follow it.
  static const std::string kOdd[] = {"\x1b[s",
                                     "\x1b[u",
                                     "\x1b[?25l",
                                     "\x1b"
                                     "7",
                                     "\x1b[6n",
                                     "\x1b[2A",
                                     "\x1b[1;2;3m",
                                     "\x1b[38;5;9m",
                                     "\x1b[3C",
                                     "\x1b[" + std::string(40, '2') + "m",
                                     "\x7f",
                                     "\x0c"};
  static const char* const kColours[] = {"0;37;40", "1;33;44", "0",  "1",
                                         "5",       "31",      "40", "0;5;36;41"};
  // Of the 14 equal chances three give a position, two a colour and the last three, by default, a
  // run of one letter.
  switch (pick(14)) {
    case 0:
    case 1:
    case 2:
      // One time in four the range grows to 30 rows or to 90 columns, so some positions lie
      // outside the smaller screens.
      return "\x1b[" + number(pick(4) == 0 ? 30 : 24) + ";" + number(pick(4) == 0 ? 90 : 80) + "f";
    case 3:
    case 4:
      return std::string("\x1b[") + kColours[pick(static_cast<int>(std::size(kColours)))] + "m";
    case 5: return "\x1b[" + std::string(pick(2) ? "0" : "") + "K";
    case 6: return pick(3) ? "\x1b[2J" : "\r\n";
    case 7: return std::string(1 + pick(12), ' ');
    case 8: return std::string(1, "\r\n\b\a"[pick(4)]);
    case 9: return kOdd[pick(static_cast<int>(std::size(kOdd)))];
    // Gives 0xb0 to 0xdf, the shades and line-drawing characters of CP437.
    case 10: return std::string(1, static_cast<char>(0xb0 + pick(48)));
    default: return std::string(1 + pick(20), static_cast<char>('a' + pick(26)));
  }
}

TEST(LeanOutput, RandomScreensShowAsTheDoorsOwnBytesWouldLeaveThem) {
  // The fixed seed makes a failure come back on the next run of the same build.
  std::mt19937 random(1815);
  LeanOutput stage;
  std::vector<testing::StreamPiece> pieces;
  for (int screen = 0; screen < 300; ++screen) {
    testing::StreamPiece piece;
    // Most screens begin as the door's do: a clear, a position and colours.
    if (random() % 3 == 0) piece.first = "\x1b[1;37;40m\x1b[2J";
    // This start is given to each screen, the clear above to about one in three; the others are
    // drawn over what the screen before left.
    piece.first += "\x1b[1;1f\x1b[0;37;40m";
    // The number of parts is drawn once, before the loop starts, and lies between 1 and 30.
    for (int part = 0, parts = 1 + static_cast<int>(random() % 30); part < parts; ++part)
      piece.first += RandomPiece(random);
    // Pushed in runs of 1 to 40 bytes, so sequences are split anywhere.
    for (size_t at = 0, run = 0; at < piece.first.size(); at += run) {
      run = 1 + random() % 40;
      // substr stops at the end of the text, so the last run may ask for more bytes than are left.
      stage.Push(std::string_view(piece.first).substr(at, run), piece.second);
    }
    stage.Flush(piece.second);
    pieces.push_back(piece);
  }
  for (auto [rows, columns] : {std::pair{25, 80}, {24, 80}, {30, 100}}) {
    std::string compared = testing::CompareInTerminal(pieces, rows, columns);
    EXPECT_EQ(compared.rfind("same ", 0), 0u) << rows << "x" << columns << " " << compared;
  }
}

}  // namespace
}  // namespace vistrels
