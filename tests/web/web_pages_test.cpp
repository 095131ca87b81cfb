// The pages: names escaped or hidden, the top ten, the hall of fame.
#include "web/web_pages.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// A plain substring search, blind to the page's structure. An absence check is therefore strict:
// the text may not occur even in an attribute or a script.
bool Has(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

// The first name carries markup to exercise escaping, the second is plain, and the node numbers
// differ so that each link can be told apart.
std::vector<ListedCall> Calls() {
  return {{1, {1, "<b>Mallory</b>", 55, "At the main menu", 3}, 3},
          {2, {2, "JOHN SMITH", 40, "Playing a puzzle", 0}, 0}};
}

TEST(WebPages, TheCallListLinksEachCallAndHidesNamesUnlessShown) {
  std::string hidden = CallListPage(Calls(), false, "");
  EXPECT_TRUE(Has(hidden, "href=\"watch?node=1\""));
  EXPECT_TRUE(Has(hidden, "href=\"watch?node=2\""));
  EXPECT_TRUE(Has(hidden, "At the main menu"));
  // Searching for the word without its tags also catches a name that was escaped but still shown.
  EXPECT_FALSE(Has(hidden, "Mallory"));
  EXPECT_FALSE(Has(hidden, "JOHN SMITH"));

  std::string shown = CallListPage(Calls(), true, "");
  EXPECT_TRUE(Has(shown, "&lt;b&gt;Mallory&lt;/b&gt;"));
  EXPECT_FALSE(Has(shown, "<b>Mallory")) << "a name is text, never markup";
  EXPECT_TRUE(Has(shown, "JOHN SMITH"));

  // An empty list reads as no live call when the error text is empty; with an error text, that
  // text has to appear on the page.
  EXPECT_TRUE(Has(CallListPage({}, false, ""), "No call is live."));
  EXPECT_TRUE(Has(CallListPage({}, false, "/run: Permission denied"), "/run: Permission denied"));
}

TEST(WebPages, TheCallMemberCarriesTheNameOnlyWhenShown) {
  CallSummary summary{3, "Eve \"x\" </script>", 12, "Playing a puzzle", 0};
  EXPECT_EQ(CallMember(summary, false),
            "\"call\":{\"node\":3,\"doing\":\"Playing a puzzle\",\"left\":12}");
  EXPECT_EQ(CallMember(summary, true),
            "\"call\":{\"node\":3,\"caller\":\"Eve \\\"x\\\" \\u003c/script>\","
            "\"doing\":\"Playing a puzzle\",\"left\":12}");
}

TEST(WebPages, TheTopTenShowsTheDataFilesPlacesEscaped) {
  TopTenList list;
  // Byte 0x82 is é in the PC character set, so a name must be converted to UTF-8 as well as
  // escaped. Places come from the position in the list: the second entry is shown as 2.
  list.names = {"Ren\x82 <i>", "JOHN SMITH"};
  list.scores = {900, 450};
  std::string page = TopTenPage(list);
  EXPECT_TRUE(Has(page, "<td>René &lt;i&gt;</td><td>900</td>"));
  EXPECT_TRUE(Has(page, "<td>2</td><td>JOHN SMITH</td><td>450</td>"));
  EXPECT_TRUE(Has(TopTenPage(std::nullopt), "There is no top ten yet."));
}

TEST(WebPages, TheHallOfFameShowsTheNewestSeasonFirst) {
  // The seasons are handed over oldest first, so the page has to turn the order round itself; the
  // test compares where the two headings are found.
  std::vector<Season> seasons = {{1, "2026-01-01", "2026-03-31", {{1, "Ada & Co", 10}}},
                                 {2, "2026-04-01", "2026-06-30", {{1, "JOHN SMITH", 20}}}};
  std::string page = HallOfFamePage(seasons, "");
  size_t second = page.find("Season 2"), first = page.find("Season 1");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(second, first);
  EXPECT_TRUE(Has(page, "Ada &amp; Co"));
  // An empty list and no list are different cases: the first means no season has ended, the second
  // that the data could not be read, and then the reason is shown.
  EXPECT_TRUE(Has(HallOfFamePage(std::vector<Season>{}, ""), "No season has ended yet."));
  EXPECT_TRUE(Has(HallOfFamePage(std::nullopt, "syntax error"), "cannot be read: syntax error"));
}

}  // namespace
}  // namespace vistrels
