/*
 * Checks how PC text attributes become terminal colours and styles at different colour depths.
 */
#include "platform/terminal_colours.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

TEST(TerminalColour, PcOrderBecomesTerminalOrder) {
  // The two orders swap the red and blue bits: 1 becomes 4 and 3 becomes 6, while the brightness
  // bit, 8, stays.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

// In 0x1E the low digit 14 maps to 11 and the high digit 1 to 4. With 8 colours, 11 becomes 3 plus
// bold. The top bit of 0xCF means blink, which leaves background 4, mapped to 1.
TEST(StyleForAttribute, BrightColoursAreColoursOrBoldByDepth) {
  struct Case {
    uint8_t attribute;
    ColourDepth depth;
    CellStyle style;
  } cases[] = {
      {0x07, ColourDepth::k16, {.foreground = 7, .background = 0}},
      {0x1E, ColourDepth::k16, {.foreground = 11, .background = 4}},  // yellow on blue
      {0x1E, ColourDepth::k8, {.foreground = 3, .background = 4, .bold = true}},
      {0xCF, ColourDepth::k16, {.foreground = 15, .background = 1, .blink = true}},
      {0xCF, ColourDepth::k8, {.foreground = 7, .background = 1, .bold = true, .blink = true}},
      {0x70, ColourDepth::kNone, {.foreground = 0, .background = 7}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StyleForAttribute(c.attribute, c.depth), c.style) << int(c.attribute);
}

}  // namespace
}  // namespace vistrels
