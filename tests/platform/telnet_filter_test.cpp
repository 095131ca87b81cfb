/*
 * Tests the telnet layer between a caller and the door on byte strings alone, with no socket.
 * Receive strips commands from incoming bytes and keeps its place between calls, so a sequence may
 * arrive in pieces. Answers to the caller's offers pile up inside until TakeReplies hands them
 * over, and Escape prepares outgoing data.
 */
#include "platform/telnet_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace vistrels {
namespace {

using namespace std::string_literals;

// Telnet bytes, spelled out so the cases read as the protocol does.
const std::string IAC = "\xff", SB = "\xfa", SE = "\xf0", WILL = "\xfb", WONT = "\xfc", DO = "\xfd",
                  DONT = "\xfe", NOP = "\xf1", GA = "\xf9";
const std::string kEcho = "\x01", kSga = "\x03", kNaws = "\x1f", kTtype = "\x18";
// A window size report of 80 columns (0x50) by 24 rows (0x18), each as two bytes. The s suffix
// keeps the zero bytes, which would otherwise end the literal.
const std::string kNawsReport = IAC + SB + kNaws + "\0\x50\0\x18"s + IAC + SE;

struct ReceiveCase {
  const char* name;
  std::string in;
  std::string data;
};

TEST(TelnetFilter, ReceiveKeepsOnlyTheCallersData) {
  std::string every_high_byte;
  // Stops short of 0xFF, the one byte that opens a command. Values such as 0xFA are command codes
  // only after it and are plain data here.
  for (int b = 0x80; b <= 0xfe; ++b) every_high_byte += static_cast<char>(b);
  const ReceiveCase cases[] = {
      {"plain text", "hello\r", "hello\r"},
      {"control bytes and NUL", "a\r\0b\r\n\x1b[A"s, "a\r\0b\r\n\x1b[A"s},
      {"bytes 0x80-0xFE", every_high_byte, every_high_byte},
      {"IAC IAC is one 0xFF", "a" + IAC + IAC + "b", "a" + IAC + "b"},
      {"WILL", "a" + IAC + WILL + kEcho + "b", "ab"},
      {"WONT", "a" + IAC + WONT + kSga + "b", "ab"},
      {"DO", "a" + IAC + DO + kTtype + "b", "ab"},
      {"DONT", "a" + IAC + DONT + kEcho + "b", "ab"},
      {"plain commands", IAC + NOP + "x" + IAC + GA, "x"},
      {"NAWS report, its 'P' included", "y" + kNawsReport + "n", "yn"},
      {"IAC IAC inside a subnegotiation", IAC + SB + kNaws + IAC + IAC + "\0\0\0"s + IAC + SE + "k",
       "k"},
      {"only commands", IAC + WILL + kNaws + kNawsReport, ""},
  };
  for (const auto& c : cases) {
    // A new filter for each case, so an unfinished sequence cannot leak into the next.
    TelnetFilter filter;
    EXPECT_EQ(filter.Receive(c.in), c.data) << c.name;
  }
}

TEST(TelnetFilter, SequenceSplitBetweenReadsIsResumed) {
  const std::string stream = "a" + IAC + IAC + "b" + IAC + DO + kTtype + "c" + kNawsReport + "d";
  // Tries each position in the 18 bytes, both ends included, where one read is empty. A cut at 2
  // parts the doubled 0xFF: the first read may return just "a" and the second has to supply the
  // data byte.
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    TelnetFilter filter;
    std::string got = filter.Receive(stream.substr(0, cut));
    got += filter.Receive(stream.substr(cut));
    EXPECT_EQ(got, "a" + IAC + "bcd") << "split at " << cut;
  }
}

// An offer (WILL) is declined with DONT and a request (DO) with WONT, in the order they came.
TEST(TelnetFilter, RefusesWhatTheDoorDoesNotSpeak) {
  TelnetFilter filter;
  filter.Receive(IAC + WILL + kNaws + IAC + DO + kTtype);
  EXPECT_EQ(filter.TakeReplies(), IAC + DONT + kNaws + IAC + WONT + kTtype);
  EXPECT_EQ(filter.TakeReplies(), "");  // taken once
}

TEST(TelnetFilter, NeverUndoesWhatTheBbsSetUp) {
  // A caller's late answer to the BBS's WILL ECHO / WILL SGA must not be
  // refused, or the caller's terminal would start echoing for itself.
  TelnetFilter filter;
  filter.Receive(IAC + DO + kEcho + IAC + DO + kSga + IAC + WILL + kSga);
  // Looks for the harmful refusals alone, so other replies would not fail the test.
  std::string replies = filter.TakeReplies();
  EXPECT_EQ(replies.find(IAC + WONT + kEcho), std::string::npos) << replies;
  EXPECT_EQ(replies.find(IAC + WONT + kSga), std::string::npos) << replies;
  EXPECT_EQ(replies.find(IAC + DONT + kSga), std::string::npos) << replies;
}

TEST(TelnetFilter, StartsNoNegotiationOfItsOwn) {
  TelnetFilter filter;
  EXPECT_EQ(filter.Receive("plain"), "plain");
  EXPECT_EQ(filter.Escape("plain"), "plain");
  EXPECT_EQ(filter.TakeReplies(), "");
}

// Doubling is the sole change: a lone 0xFF becomes two and a pair becomes four, while 0xFE, line
// ends and NUL pass as they are.
TEST(TelnetFilter, EscapeDoublesEvery0xFF) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"\xb3\xdb\xfe", "\xb3\xdb\xfe"},
      {IAC, IAC + IAC},
      {"a" + IAC + IAC + "b", "a" + IAC + IAC + IAC + IAC + "b"},
      {"\r\n\0"s, "\r\n\0"s},
  };
  TelnetFilter filter;
  for (const auto& [in, out] : cases) EXPECT_EQ(filter.Escape(in), out);
}

}  // namespace
}  // namespace vistrels
