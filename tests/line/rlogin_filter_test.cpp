// The RLogin filter on bytes: the start's fields and its refusals, window-size
// messages out of the data, line ends, and every case split at every byte.
#include "line/rlogin_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace vistrels {
namespace {

using namespace std::string_literals;

// The s suffix keeps the embedded NULs; a plain literal turned into a string would end at the
// first one and be empty. A start is one leading NUL and then three fields, each closed by a NUL.
const std::string kStart = "\0bob\0[ABC]John Smith\0ansi/38400\0"s;
// 25 rows, 80 columns, no pixels.
const std::string kWindow = "\xff\xffss\0\x19\0\x50\0\0\0\0"s;

// The stage is read after the last piece, while the data is what all the pieces gave together.
struct Fed {
  RloginStage stage;
  std::string data;
};

// The bytes fed in one piece, or split after `split` bytes.
Fed Feed(RloginFilter& filter, const std::string& bytes, size_t split = std::string::npos) {
  std::string data;
  if (split == std::string::npos || split >= bytes.size()) {
    data = filter.Receive(bytes);
  } else {
    data = filter.Receive(bytes.substr(0, split));
    data += filter.Receive(bytes.substr(split));
  }
  return {filter.Stage(), data};
}

struct StreamCase {
  const char* name;
  std::string in;  // after a whole start
  std::string data;
};

// The "hi" after the start must come out as data wherever the cut falls. At the last split the
// whole start is in the first piece and "hi" alone is in the second.
TEST(RloginFilter, TakesTheStartsThreeFields) {
  for (size_t split = 0; split <= kStart.size(); ++split) {
    RloginFilter filter;
    Fed fed = Feed(filter, kStart + "hi", split);
    EXPECT_EQ(fed.stage, RloginStage::kStarted) << split;
    EXPECT_EQ(fed.data, "hi") << split;
    EXPECT_EQ(filter.Start().client_user, "bob");
    EXPECT_EQ(filter.Start().server_user, "[ABC]John Smith");
    EXPECT_EQ(filter.Start().terminal, "ansi/38400");
  }
}

// Fields are kept across calls: the server user arrives in two pieces and is joined. The start
// counts as whole only at its fourth NUL, the one that closes the terminal field.
TEST(RloginFilter, AStartUnfinishedWaits) {
  RloginFilter filter;
  EXPECT_EQ(Feed(filter, "\0bob\0[ABC]John"s).stage, RloginStage::kStarting);
  EXPECT_EQ(Feed(filter, " Smith\0ansi"s).stage, RloginStage::kStarting);
  EXPECT_EQ(Feed(filter, "\0"s).stage, RloginStage::kStarted);
  EXPECT_EQ(filter.Start().server_user, "[ABC]John Smith");
}

TEST(RloginFilter, RefusesABrokenStartAndReadsNoFurther) {
  // The limit is inclusive: a field of exactly kLongestField bytes is taken, one byte more is
  // refused.
  const std::string longest(RloginFilter::kLongestField, 'x');
  const struct {
    const char* name;
    std::string in;
    RloginRefusal refusal;
  } cases[] = {
      {"no leading NUL", "bob\0John\0ansi\0"s, RloginRefusal::kNoLeadingNul},
      {"a telnet client's first bytes", "\xff\xfd\x01"s, RloginRefusal::kNoLeadingNul},
      {"client user too long", "\0"s + longest + "x\0"s, RloginRefusal::kFieldTooLong},
      {"server user too long", "\0bob\0"s + longest + "x", RloginRefusal::kFieldTooLong},
      {"terminal too long", "\0bob\0John\0"s + longest + "x\0"s, RloginRefusal::kFieldTooLong},
      {"no NUL for ever", "\0"s + std::string(10000, 'a'), RloginRefusal::kFieldTooLong},
  };
  for (const auto& c : cases) {
    RloginFilter filter;
    // The extra NULs would close any fields still open. A filter that went on parsing after the
    // refusal could thus reach kStarted and pass "after" on as data.
    Fed fed = Feed(filter, c.in + "\0\0\0after"s);
    EXPECT_EQ(fed.stage, RloginStage::kRefused) << c.name;
    EXPECT_EQ(filter.Refusal(), c.refusal) << c.name;
    EXPECT_EQ(fed.data, "") << c.name;
    EXPECT_EQ(filter.Receive("more"), "") << c.name;
  }
  RloginFilter at_the_limit;
  EXPECT_EQ(Feed(at_the_limit, "\0"s + longest + "\0"s + longest + "\0"s + longest + "\0"s).stage,
            RloginStage::kStarted);
}

TEST(RloginFilter, TheDataWithoutWindowSizesAndWithOneCrALineEnd) {
  std::string every_byte;
  // CR and 0xFF are left out because they can begin a line end or a window message; the other 254
  // values must pass unchanged.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != 0xff) every_byte += static_cast<char>(b);
  // A window message is 0xFF 0xFF s s and eight bytes of sizes. In front of it, extra 0xFF bytes
  // are data: in FF FF FF s s the message begins at the second byte, so the filter must let the
  // first one go and keep matching from the next, not start afresh after the mismatch.
  const StreamCase cases[] = {
      {"plain keys", "Q\rY", "Q\rY"},
      {"CR LF, CR NUL and CR alone each one CR", "a\r\nb\r\0c\rd"s, "a\rb\rc\rd"},
      {"CR CR LF is two", "\r\r\n", "\r\r"},
      {"every other byte passes", every_byte, every_byte},
      {"a window size between keys", "a" + kWindow + "b", "ab"},
      {"two window sizes", kWindow + kWindow, ""},
      {"a lone 0xFF is data",
       "a\xff"
       "b",
       "a\xff"
       "b"},
      {"0xFF 0xFF not followed by ss is data",
       "\xff\xff"
       "sx",
       "\xff\xff"
       "sx"},
      {"a 0xFF before a window size", "\xff" + kWindow + "z",
       "\xff"
       "z"},
      {"0xFF 0xFF before a window size", "\xff\xff" + kWindow, "\xff\xff"},
  };
  for (const auto& c : cases) {
    // Splitting everywhere puts a CR and its LF or NUL in different calls, and cuts a window
    // message at each of its bytes. The filter therefore has to remember both between calls.
    for (size_t split = 0; split <= c.in.size(); ++split) {
      // A new filter for each split, so that nothing held back from the last one leaks into this
      // one.
      RloginFilter filter;
      Feed(filter, kStart);
      EXPECT_EQ(Feed(filter, c.in, split).data, c.data) << c.name << ", split at " << split;
    }
  }
}

TEST(RloginFilter, KeepsTheLastWindowSize) {
  RloginFilter filter;
  Feed(filter, kStart);
  // No size is known until a message brings one; the start does not carry it.
  EXPECT_FALSE(filter.Window());
  Feed(filter, kWindow);
  EXPECT_EQ(filter.Window(), (WindowSize{25, 80, 0, 0}));
  // Each size is two bytes, high byte first: 01 02 is 258 rows, 00 84 is 132 columns, 03 20 is 800
  // and 02 58 is 600 pixels. All four differ and exceed or straddle a byte, so swapped fields or
  // swapped bytes would show.
  Feed(filter, "\xff\xffss\x01\x02\0\x84\x03\x20\x02\x58"s);
  EXPECT_EQ(filter.Window(), (WindowSize{258, 132, 800, 600}));
}

}  // namespace
}  // namespace vistrels
