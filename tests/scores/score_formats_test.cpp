// The export formats and the terminal text with hostile names: in none does
// a name become markup, a JSON break-out or a terminal control.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bulletin/pc_text.h"
#include "game/score_export.h"
#include "hall_text.h"
#include "score_listing.h"

namespace vistrels {
namespace {

// Puts each of six awkward names into a score list, renders it in every format tested here and
// looks for the name as plain text in the result. A row of kHostile gives the raw bytes, OneName
// wraps them in a ScoreExport of one entry, and the output is searched or parsed back. HallText is
// handed the UTF-8 form instead. The tests after these check Utf8ForTerminal, the bulletin's
// layout and the merged list of two boards.
struct HostileName {
  const char* what;
  std::string pc_name;     // as the score file holds it
  std::string utf8_shown;  // as HTML, JSON and the terminal text show it
};

// The control-bytes row states its length, 7, because a plain literal would end at the NUL. Its
// bytes show as code page 437 glyphs: NUL as a space, CR as U+266A, 0x9b as the cent sign.
const HostileName kHostile[] = {
    {"a script tag", "<script>alert(1)</script>", "<script>alert(1)</script>"},
    {"an ampersand and quotes", "Tom & \"Jerry\" 'O'", "Tom & \"Jerry\" 'O'"},
    {"an escape sequence", "Esc\x1b[2J\x1b]0;t\x07", "Esc\u2190[2J\u2190]0;t\u2022"},
    {"control bytes", std::string("A\0B\r\n\x7f\x9b", 7), "A B\u266A\u25D9\u2302\u00A2"},
    {"a JSON break-out", "\"},{\"points\":9", "\"},{\"points\":9"},
    {"a backslash", "C:\\BBS\\", "C:\\BBS\\"},
};

ScoreExport OneName(const std::string& pc_name) {
  return {"Vistrels", {2026, 12, 21, 9, 5, 0}, {{"", {{pc_name, 1234, ""}}}}, false};
}

class HostileNames : public ::testing::TestWithParam<HostileName> {};

TEST_P(HostileNames, AnsiHasNoControlByteOfTheName) {
  std::string ansi = AnsiExport(OneName(GetParam().pc_name));
  std::string shown = PcForAnsi(GetParam().pc_name);
  // Without the cast, a signed char of 0x9b would be negative and count as below 32.
  for (char c : shown) EXPECT_FALSE(static_cast<unsigned char>(c) < 32 || c == '\x7f');
  EXPECT_NE(ansi.find(" 1. " + shown + "\x1b[1;31;40m"), std::string::npos);
  // Every ESC of the screen starts one of the bulletin's own sequences.
  for (size_t at = ansi.find('\x1b'); at != std::string::npos; at = ansi.find('\x1b', at + 1))
    EXPECT_EQ(ansi[at + 1], '[');
}

TEST_P(HostileNames, HtmlHoldsTheNameAsText) {
  std::string html = HtmlExport(OneName(GetParam().pc_name));
  EXPECT_NE(html.find("<td>" + HtmlEscaped(GetParam().utf8_shown) + "</td>"), std::string::npos);
  // Does not lean on HtmlEscaped as the check above does: the script name fails here if escaping
  // changes nothing.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  for (char c : html) EXPECT_FALSE(static_cast<unsigned char>(c) < 32 && c != '\n');
}

TEST_P(HostileNames, JsonGivesTheNameBackAsData) {
  // parse() throws on malformed text, but a name might also close its object and open a second
  // entry of 9 points, so the entries are counted too.
  nlohmann::json document = nlohmann::json::parse(JsonExport(OneName(GetParam().pc_name)));
  ASSERT_EQ(document["top_ten"].size(), 1u);
  EXPECT_EQ(document["top_ten"][0]["name"], GetParam().utf8_shown);
  EXPECT_EQ(document["top_ten"][0]["points"], 1234);
}

TEST_P(HostileNames, TerminalTextHasNoControl) {
  std::string listing = PlayersText({{GetParam().pc_name, 5, ""}}, false);
  std::string hall = HallText({{1, "2026-01-01", "2026-02-01", {{1, GetParam().utf8_shown, 5}}}});
  for (const std::string& text : {listing, hall})
    for (char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 32 && c != '\n');
}

// gtest takes letters, digits and underscores in these names, so "a script tag" becomes
// a_script_tag; two descriptions that came out alike would clash.
INSTANTIATE_TEST_SUITE_P(Names, HostileNames, ::testing::ValuesIn(kHostile), [](const auto& info) {
  std::string name = info.param.what;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// A character cut after two bytes gives two question marks, while the C1 control, well formed in
// two bytes, gives one. Its literal is split because \x9b would otherwise take in the 1.
TEST(Utf8ForTerminal, TurnsControlsAndBrokenBytesIntoQuestionMarks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"\x1b[2J", "?[2J"},
      {"a\xc2\x9b"
       "1m",
       "a?1m"},  // C1 CSI
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
      {"cut \xe2\x82", "cut ??"},
      {"\xff\xfe", "??"},
      {"\x7f", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ForTerminal(c.in), c.out) << c.in;
}

TEST(AnsiExport, IsTheDoorsColourBulletinOfTheList) {
  ScoreExport scores = OneName("Ann Lee");
  std::string ansi = AnsiExport(scores);
  // rfind from position 0 can match nowhere but at the very start.
  EXPECT_EQ(ansi.rfind("\x1b[1;37;40m\x1b[28CVistrels Top Ten Scores\r\n", 0), 0u);
  EXPECT_NE(ansi.find("\x1b[1;36;40m\x1b[10C 10. NO NAME"), std::string::npos)
      << "empty places as the door's list has them";
}

TEST(AllBoards, TagsEachEntryAndKeepsEachBoardsTable) {
  // Own Best and Abc Two tie at 50, and the board listed first goes first: 90, 50, 50.
  ScoreExport scores{
      "Vistrels",
      {2026, 12, 21, 9, 5, 0},
      {{"", {{"Own Best", 50, ""}}}, {"ABC", {{"Abc Best", 90, ""}, {"Abc Two", 50, ""}}}},
      true};
  std::vector<RankedScore> all = AllBoardsTopTen(scores);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], (RankedScore{"Abc Best", 90, "ABC"}));
  EXPECT_EQ(all[1], (RankedScore{"Own Best", 50, ""})) << "equal points in board order";
  nlohmann::json document = nlohmann::json::parse(JsonExport(scores));
  EXPECT_EQ(document["top_ten"][0]["board"], "ABC");
  EXPECT_EQ(document["boards"].size(), 2u);
  EXPECT_EQ(document["boards"][1]["top_ten"][1]["name"], "Abc Two");
  std::string ansi = AnsiExport(scores);
  EXPECT_NE(ansi.find(" 1. Abc Best [ABC]"), std::string::npos);
  EXPECT_NE(ansi.find(" 2. Own Best\x1b"), std::string::npos);
  std::string html = HtmlExport(scores);
  EXPECT_NE(html.find("<th scope=\"col\">Board</th>"), std::string::npos);
}

}  // namespace
}  // namespace vistrels
