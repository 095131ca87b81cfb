// Escaping for the pages and the name mask.
#include "web/web_text.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// Both kinds of quote are escaped too, so the result also fits inside an attribute. Letters
// outside ASCII pass through unchanged.
TEST(WebText, HtmlEscapeLeavesNoMarkup) {
  struct Case {
    std::string text, html;
  } cases[] = {
      {"JOHN SMITH", "JOHN SMITH"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a&b \"c\" 'd'", "a&amp;b &quot;c&quot; &#39;d&#39;"},
      {"Zoë", "Zoë"},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlEscaped(c.text), c.html) << c.text;
}

// The control character row is built with an explicit length of 6, since a plain literal would end
// at its zero byte and leave the rest untested.
TEST(WebText, JsonStringEscapesQuotesControlsAndTags) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {std::string("a\0b\n\x1b\x7f", 6), "\"a\\u0000b\\u000a\\u001b\\u007f\""},
      {"</script>", "\"\\u003c/script>\""},
      {"╔═╗", "\"╔═╗\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.json;
}

TEST(WebText, PcGlyphsShowEveryCode) {
  EXPECT_EQ(PcGlyphsToUtf8("A\xC9\xCD\xBB"), "A╔═╗");
  // The length of 3 keeps the zero byte in the string. Code 0 shows as a blank, while 1 and 0x1B
  // show as glyphs and do not act as control codes.
  EXPECT_EQ(PcGlyphsToUtf8(std::string("\x01\0\x1b", 3)), "☺ ←");
  EXPECT_EQ(PcGlyphsToUtf8("\x81"), "ü");
}

// Blanks around the name are dropped before the search and stay in the text. A name of nothing but
// blanks masks nothing. ü is a single byte here, so that name gives six stars.
TEST(WebText, MaskNameHidesEveryOccurrenceInAnyCase) {
  struct Case {
    std::string text, name, masked;
  } cases[] = {
      {"Welcome, JOHN SMITH!", "JOHN SMITH", "Welcome, **********!"},
      {"john smith and John Smith", "JOHN SMITH", "********** and **********"},
      {"1 JOHN SMITH  55", " JOHN SMITH ", "1 **********  55"},
      {"J\x81RGEN", "j\x81rgen", "******"},  // the PC's ü upper-cased to Ü
      {"nobody here", "JOHN SMITH", "nobody here"},
      {"anything", "   ", "anything"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskName(c.text, c.name), c.masked) << c.text;
}

}  // namespace
}  // namespace vistrels
