/*
 * Checks how colour codes are built and how markers inside a text turn into colours. A pair of the
 * same marker colours the text between them, and a prefix before the first marker makes it dark or
 * blinking. The display call produces a coloured form and a plain copy with the markup taken out;
 * the plain copy goes to callers without colour and decides how far the column moves. Expected
 * strings are written out in full because the order of resets and prefixes matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/display.h"
#include "support/output_fixture.h"

namespace vistrels {
namespace {

using testing::OutputFixture;

const std::string E = "\x1b";

struct PrefixCase {
  int fg, bg;
  const char* expected;
};

TEST(BuildAnsiColour, GivesTheTablePartsAndFallsBackForOddValues) {
  OutputFixture f;
  f.MakeRemoteCall();
  // Foregrounds 8-15 use the bright 1 with the dark colour's digit, as 12 gives 1;31. Values out
  // of range, above or below, give bright white on black.
  const PrefixCase cases[] = {
      {0, 0, "[0;30;40m"},  {1, 1, "[0;34;44m"},  {4, 4, "[0;31;41m"},  {6, 6, "[0;33;43m"},
      {7, 7, "[0;37;47m"},  {8, 2, "[1;30;42m"},  {11, 1, "[1;36;44m"}, {12, 3, "[1;31;46m"},
      {14, 5, "[1;33;45m"}, {15, 0, "[1;37;40m"}, {16, 8, "[1;37;40m"}, {-1, -3, "[1;37;40m"},
  };
  for (const PrefixCase& c : cases) {
    AnsiColour colour = BuildAnsiColour(f.out, c.fg, c.bg);
    // The split falls after the second semicolon: escape, bracket, "1;37;" make 7 characters, and
    // "40m" makes 3.
    EXPECT_EQ(colour.foreground.size(), 7u);
    EXPECT_EQ(colour.background.size(), 3u);
    EXPECT_EQ(colour.foreground + colour.background, E + c.expected) << c.fg << " on " << c.bg;
  }
}

TEST(BuildAnsiColour, WithoutColourAlwaysBrightWhiteOnBlack) {
  OutputFixture f;
  f.MakeRemoteCall();
  f.live.colour = false;
  EXPECT_EQ(ColourPrefix(f.out, 4, 1), E + "[1;37;40m");
}

TEST(StripMarkupPrefixes, RemovesPrefixedMarkersOnly) {
  struct Case {
    const char* text;
    size_t start;
    const char* expected;
  };
  // The start counts from 1, and text before it is left alone. Prefixes go only together with a
  // marker right after them, so "5 * 3 % 2" is unchanged. In "ab*@", start 3 sees the prefix and
  // removes both characters, but start 4 sees a bare marker and keeps it.
  const Case cases[] = {
      {"a%*@b", 1, "ab"},
      {"a*%^b", 2, "ab"},
      {"*@x", 1, "x"},
      {"%}x", 1, "x"},
      {"5 * 3 % 2", 1, "5 * 3 % 2"},
      {"*@*@", 1, "*@"},  // the second pair comes to begin at 1 only by the deletion
      {"ab*@", 3, "ab"},
      {"ab*@", 4, "ab*@"},
      {"%`x", 1, "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripMarkupPrefixes(c.text, c.start), c.expected) << c.text;
  }
}

class MarkupDisplay : public ::testing::Test {
 protected:
  MarkupDisplay() { f.MakeRemoteCall(); }
  // Display with markup on; returns the bytes the caller got.
  std::string Show(std::string_view text, DisplayOptions options) {
    // Markup is turned on whatever the options say. Taking the sent bytes empties them, so a test
    // can call this repeatedly and compare one call at a time.
    options.markup = true;
    Display(f.out, text, options);
    return f.TakeSent();
  }
  OutputFixture f;
};

TEST_F(MarkupDisplay, WorkedExampleOfAPairAtAPosition) {
  // Each piece ends with a reset, so the call's own colour has to be sent again after the pair.
  // Three visible characters move the column from 10 to 13.
  EXPECT_EQ(Show("A^B^C", {.fg = 7, .row = 5, .column = 10}),
            E + "[5;10f" + E + "[0;37;40mA" + E + "[0m" + E + "[1;31;40mB" + E + "[0m" + E +
                "[0;37;40mC" + E + "[0m");
  EXPECT_EQ(f.out.display.column, 13);
}

TEST_F(MarkupDisplay, WorkedExampleOfABlinkingBrightPair) {
  // Bright and blinking cannot share one prefix here, so the bright one is sent first and the
  // blinking one follows without a reset between them.
  const std::string sent = Show("(%}ENTER})", {.fg = 7, .row = 1, .column = 1});
  EXPECT_EQ(sent, E + "[1;1f" + E + "[0;37;40m(" + E + "[0m" + E + "[1;37;40m" + E +
                      "[5;37;40mENTER" + E + "[0m" + E + "[0;37;40m)" + E + "[0m");
  EXPECT_EQ(f.out.display.column, 1 + 7);  // the plain copy is "(ENTER)"
  EXPECT_EQ(f.Row(1).substr(0, 8), "(ENTER) ");
}

TEST_F(MarkupDisplay, BlinkArgumentOnDarkAndBrightColours) {
  // A dark colour's prefix gains the 5 in place of the 0.
  EXPECT_EQ(Show("x", {.fg = 4, .bg = 1, .blink = true, .row = 2, .column = 1, .markup = false}),
            E + "[2;1f" + E + "[5;31;44mx" + E + "[0m");
  // A bright colour keeps its intensity through a second prefix.
  EXPECT_EQ(Show("x", {.fg = 12, .bg = 1, .blink = true, .row = 2, .column = 1}),
            E + "[2;1f" + E + "[1;31;44m" + E + "[5;31;44mx" + E + "[0m");
}

TEST_F(MarkupDisplay, BlinkingCallBlinksTheTextAfterAPair) {
  EXPECT_EQ(Show("a@b@c", {.fg = 2, .blink = true, .row = 1, .column = 1}),
            E + "[1;1f" + E + "[5;32;40ma" + E + "[0m" + E + "[1;36;40mb" + E + "[0m" + E +
                "[5;32;40mc" + E + "[0m");
}

TEST_F(MarkupDisplay, DarkAndBlinkPrefixes) {
  // The star turns the marker's bright 1;36 into 0;36. The empty pieces before and after the pair
  // still send their colour and reset.
  EXPECT_EQ(Show("*@d@", {.fg = 7, .row = 1, .column = 1}),
            E + "[1;1f" + E + "[0;37;40m" + E + "[0m" + E + "[0;36;40md" + E + "[0m" + E +
                "[0;37;40m" + E + "[0m");
  // Dark and blinking needs a single prefix, with 5 where the 0 would be.
  EXPECT_EQ(Show("%*^d^", {.fg = 7, .row = 1, .column = 1}),
            E + "[1;1f" + E + "[0;37;40m" + E + "[0m" + E + "[5;31;40md" + E + "[0m" + E +
                "[0;37;40m" + E + "[0m");
}

TEST_F(MarkupDisplay, MarkerWithoutPartnerIsShownAsItIs) {
  EXPECT_EQ(Show("50@ off", {.fg = 7, .row = 3, .column = 1}),
            E + "[3;1f" + E + "[0;37;40m50@ off" + E + "[0m");
  EXPECT_EQ(f.Row(3).substr(0, 7), "50@ off");
}

TEST_F(MarkupDisplay, PrefixBeforeUnpairedMarkerLeavesOnlyThePlainCopy) {
  f.live.colour = false;  // the caller gets the plain copy
  EXPECT_EQ(Show("5*@", {.fg = 7, .row = 1, .column = 1}), E + "[1;1f5" + E + "[0m");
  f.live.colour = true;
  // An unpaired marker is no markup for the coloured form, so all of "5*@" is sent, while the
  // plain copy is "5". The column follows the plain copy: 1 + 1 = 2.
  EXPECT_EQ(Show("5*@", {.fg = 7, .row = 1, .column = 1}),
            E + "[1;1f" + E + "[0;37;40m5*@" + E + "[0m");
  EXPECT_EQ(f.out.display.column, 2);
}

TEST_F(MarkupDisplay, PairsDoNotNest) {
  // The inner pair takes effect inside the outer one, but after it "ef" returns to the call's
  // colour, 7, and not to the outer marker's.
  const std::string sent = Show("@ab^cd^ef@", {.fg = 7, .row = 1, .column = 1});
  EXPECT_EQ(sent, E + "[1;1f" + E + "[0;37;40m" + E + "[0m" + E + "[1;36;40mab" + E + "[0m" + E +
                      "[1;31;40mcd" + E + "[0m" + E + "[0;37;40mef" + E + "[0m" + E + "[0;37;40m" +
                      E + "[0m");
  EXPECT_EQ(f.Row(1).substr(0, 7), "abcdef ");
  EXPECT_EQ(f.screen.At(1, 1).attr, 0x0B);
  EXPECT_EQ(f.screen.At(1, 3).attr, 0x0C);
  EXPECT_EQ(f.screen.At(1, 5).attr, 0x07);
}

TEST_F(MarkupDisplay, SuppressFlagSkipsPairsButStillStripsAndIsCleared) {
  f.out.display.markup_suppress = true;
  f.live.colour = false;
  // With pairs skipped, "*@" is still stripped as a prefixed marker and the last "@" stays, giving
  // "ab@". The flag lasts for one call, so the next text is handled normally.
  EXPECT_EQ(Show("a*@b@", {.fg = 7, .row = 1, .column = 1}), E + "[1;1fab@" + E + "[0m");
  EXPECT_FALSE(f.out.display.markup_suppress);
  EXPECT_EQ(Show("a@b@", {.fg = 7, .row = 1, .column = 1}), E + "[1;1fab" + E + "[0m");
}

TEST_F(MarkupDisplay, MarkupOffShowsEveryCharacter) {
  // Calls Display directly, since Show would turn markup on.
  Display(f.out, "^x^", {.fg = 7, .row = 1, .column = 1});
  EXPECT_EQ(f.TakeSent(), E + "[1;1f" + E + "[0;37;40m^x^" + E + "[0m");
}

}  // namespace
}  // namespace vistrels
