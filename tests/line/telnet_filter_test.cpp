#include "line/telnet_filter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vistrels {
namespace {

using namespace std::string_literals;

// Telnet bytes, spelled out so the cases read as the protocol does.
const std::string IAC = "\xff", SB = "\xfa", SE = "\xf0", WILL = "\xfb", WONT = "\xfc", DO = "\xfd",
                  DONT = "\xfe", NOP = "\xf1", GA = "\xf9", EC = "\xf7";
const std::string kBinary = "\x00"s, kEcho = "\x01", kSga = "\x03", kNaws = "\x1f", kTtype = "\x18";
const std::string kOffers = IAC + WILL + kEcho + IAC + WILL + kSga + IAC + DO + kSga + IAC + WILL +
                            kBinary + IAC + DO + kBinary;
// How a telnet client accepts every offer.
const std::string kAcceptance = IAC + DO + kEcho + IAC + DO + kSga + IAC + WILL + kSga + IAC + DO +
                                kBinary + IAC + WILL + kBinary;
const std::string kNawsReport = IAC + SB + kNaws + "\0\x50\0\x18"s + IAC + SE;

struct ReceiveCase {
  const char* name;
  std::string in;
  std::string data;
};

TEST(TelnetFilter, ReceiveKeepsOnlyTheCallersData) {
  std::string every_high_byte;
  for (int b = 0x80; b <= 0xfe; ++b) every_high_byte += static_cast<char>(b);
  const ReceiveCase cases[] = {
      {"plain text", "hello\r", "hello\r"},
      {"control bytes and NUL", "a\0\nb\x1b[A\x7f"s, "a\0\nb\x1b[A\x7f"s},
      {"CR LF, CR NUL and CR alone are each one CR", "a\r\nb\r\0c\rd\r"s, "a\rb\rc\rd\r"},
      {"CR CR LF is two", "\r\r\n"s, "\r\r"},
      {"Erase Character is a backspace", "ab" + IAC + EC, "ab\b"},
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
    TelnetFilter filter;
    EXPECT_EQ(filter.Receive(c.in), c.data) << c.name;
  }
}

// A client's broken or endless subnegotiation never turns into keys, however
// long it is and however it arrives; the data after its IAC SE does.
TEST(TelnetFilter, NoByteOfALongSubnegotiationIsData) {
  for (size_t length : {16383u, 16384u, 16385u, 16390u, 20000u, 100000u}) {
    const std::string body(length, 'A');
    const std::string stream = "x" + IAC + SB + kTtype + body + IAC + SE + "y";
    for (size_t piece : {stream.size(), size_t{4096}, size_t{1}}) {
      if (piece == 1 && length > 20000) continue;
      TelnetFilter filter;
      std::string data;
      for (size_t at = 0; at < stream.size(); at += piece)
        data += filter.Receive(stream.substr(at, piece));
      EXPECT_EQ(data, "xy") << length << " bytes in pieces of " << piece;
    }
  }
  // A compression start (COMPRESS2, 86) is a subnegotiation like any other:
  // what follows it is still read as it comes, not inflated.
  TelnetFilter compressing;
  EXPECT_EQ(compressing.Receive("a" + IAC + SB + "\x56" + IAC + SE + "bc\r"), "abc\r");
  // The option byte after IAC SB is taken as it is, 255 (EXOPL) too.
  TelnetFilter extended;
  EXPECT_EQ(extended.Receive("x" + IAC + SB + IAC + std::string(20000, 'C') + IAC + SE + "y"),
            "xy");
  TelnetFilter unended;
  EXPECT_EQ(unended.Receive(IAC + SB + kTtype + std::string(20000, 'B') + "\r"), "");
}

TEST(TelnetFilter, SequenceSplitBetweenReadsIsResumed) {
  const std::string stream =
      "a" + IAC + IAC + "b" + IAC + DO + kTtype + "c" + kNawsReport + "d\r\0e\r\nf"s;
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    TelnetFilter filter;
    std::string got = filter.Receive(stream.substr(0, cut));
    got += filter.Receive(stream.substr(cut));
    EXPECT_EQ(got, "a" + IAC + "bcd\re\rf") << "split at " << cut;
  }
}

TEST(TelnetFilter, OffersCharacterModeAndBinaryAsABbsDoes) {
  TelnetFilter filter;
  filter.OfferCharacterMode();
  EXPECT_EQ(filter.TakeReplies(), kOffers);
  EXPECT_TRUE(filter.AwaitingAnswers());
  EXPECT_EQ(filter.Receive(kAcceptance.substr(0, 6)), "");
  EXPECT_TRUE(filter.AwaitingAnswers());
  EXPECT_EQ(filter.Receive(kAcceptance.substr(6) + "x"), "x");
  EXPECT_FALSE(filter.AwaitingAnswers());
  EXPECT_EQ(filter.TakeReplies(), "");  // an acceptance needs no answer
}

TEST(TelnetFilter, ARefusedOfferIsNotMadeAgain) {
  TelnetFilter filter;
  filter.OfferCharacterMode();
  filter.TakeReplies();
  filter.Receive(IAC + DONT + kEcho + IAC + DONT + kSga + IAC + WONT + kSga + IAC + DONT + kBinary +
                 IAC + WONT + kBinary);
  EXPECT_EQ(filter.TakeReplies(), "");
}

TEST(TelnetFilter, NeverLoopsOnARepeatedRequest) {
  TelnetFilter filter;
  filter.OfferCharacterMode();
  filter.TakeReplies();
  filter.Receive(kAcceptance);
  // A client that asks again for what is already on gets no answer at all,
  // so two such programs cannot keep each other negotiating.
  for (int round = 0; round < 3; ++round) filter.Receive(kAcceptance);
  EXPECT_EQ(filter.TakeReplies(), "");
}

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

// The question for USER, as `telnet -l NAME` answers it; the answer is the one
// subnegotiation read, and only once asked.
const std::string kNewEnviron = "\x27", IS = "\x00"s, SEND = "\x01", VAR = "\x00"s, VALUE = "\x01";

TEST(TelnetFilter, AsksForTheClientsUser) {
  TelnetFilter filter;
  filter.AskForUser();
  EXPECT_EQ(filter.TakeReplies(), IAC + DO + kNewEnviron);
  EXPECT_EQ(filter.Receive(IAC + WILL + kNewEnviron), "");
  EXPECT_EQ(filter.TakeReplies(), IAC + SB + kNewEnviron + SEND + VAR + "USER" + IAC + SE);
  EXPECT_FALSE(filter.UserSettled());
  const std::string answer = IAC + SB + kNewEnviron + IS + VAR + "TERM" + VALUE + "xterm" + VAR +
                             "USER" + VALUE + "[ABC]John Smith" + IAC + SE;
  for (size_t split = 0; split <= answer.size(); ++split) {
    TelnetFilter split_filter;
    split_filter.AskForUser();
    split_filter.Receive(IAC + WILL + kNewEnviron);
    std::string data = split_filter.Receive("a" + answer.substr(0, split));
    data += split_filter.Receive(answer.substr(split) + "b");
    EXPECT_EQ(data, "ab") << split;
    EXPECT_TRUE(split_filter.UserSettled()) << split;
    EXPECT_EQ(split_filter.User(), "[ABC]John Smith") << split;
  }
}

TEST(TelnetFilter, AUserNeverAskedOrTooLongOrRefusedIsNone) {
  const std::string answer = IAC + SB + kNewEnviron + IS + VAR + "USER" + VALUE + "John" + IAC + SE;
  TelnetFilter unasked;
  EXPECT_EQ(unasked.Receive(IAC + WILL + kNewEnviron + answer + "k"), "k");
  EXPECT_FALSE(unasked.User());

  TelnetFilter too_long;
  too_long.AskForUser();
  std::string long_value(TelnetFilter::kLongestEnvironment, 'x');
  EXPECT_EQ(too_long.Receive(IAC + SB + kNewEnviron + IS + VAR + "USER" + VALUE + long_value + IAC +
                             SE + "k"),
            "k");
  EXPECT_FALSE(too_long.User());

  TelnetFilter refused;
  refused.AskForUser();
  refused.Receive(IAC + WONT + kNewEnviron);
  EXPECT_TRUE(refused.UserSettled());
  EXPECT_FALSE(refused.User());
}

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

TEST(TelnetFilter, AnyStreamSplitAnywhereGivesTheSameDataNeverLonger) {
  // Random streams rich in IAC, CR and NUL: the line copies the data back
  // over the bytes that carried it, so it must never be longer.
  const std::string alphabet = IAC + SB + SE + WILL + DO + EC + kNaws + "\r\n\0a\x1b"s;
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::string stream;
    for (int i = 0; i < 64; ++i) stream += alphabet[random() % alphabet.size()];
    TelnetFilter whole;
    std::string data = whole.Receive(stream);
    EXPECT_LE(data.size(), stream.size());
    size_t cut = random() % (stream.size() + 1);
    TelnetFilter split;
    std::string first = split.Receive(stream.substr(0, cut));
    EXPECT_LE(first.size(), cut);
    EXPECT_EQ(first + split.Receive(stream.substr(cut)), data) << round;
  }
}

}  // namespace
}  // namespace vistrels
