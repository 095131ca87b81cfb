// The page's cell model: the caller's view of the sysop screen, and the
// messages that bring a page's cells to it, from the monitor's frames.
#include "web/screen_feed.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "monitor/monitor_protocol.h"

namespace vistrels {
namespace {

using nlohmann::json;

// A page's cells as the watch page's script keeps them: glyphs and colours.
struct PageCells {
  // A row is held as one code point per cell, not as UTF-8, so an index into the string is the
  // column less one even where box glyphs stand.
  std::u32string glyphs[PcScreen::kRows];
  int attrs[PcScreen::kRows][PcScreen::kColumns] = {};
  int cursor[3] = {};
  PageCells() {
    for (auto& row : glyphs) row.assign(PcScreen::kColumns, U' ');
  }
  // Takes the bare members of a JSON object, as ScreenFeed::Next gives them, and adds the braces
  // before parsing. Cells outside the runs keep what earlier messages left there, so messages must
  // be applied in the order the feed made them.
  void Apply(const std::string& members) {
    json message = json::parse("{" + members + "}");
    for (const json& run : message.at("runs")) {
      int row = run[0], column = run[1];
      std::u32string text = Utf32(run[2].get<std::string>());
      // One colour goes with each glyph; a mismatch ends Apply here, before the loop could index
      // past the colours. It leaves only Apply, and the calling test goes on.
      ASSERT_EQ(text.size(), run[3].size());
      for (size_t i = 0; i < text.size(); ++i) {
        // Rows and columns count from 1 in the message and from 0 here: a run at row 5, column 10
        // starts in glyphs[4][9].
        glyphs[row - 1][column - 1 + i] = text[i];
        attrs[row - 1][column - 1 + i] = run[3][i];
      }
    }
    for (int i = 0; i < 3; ++i) cursor[i] = message.at("cursor")[i];
  }
  static std::u32string Utf32(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
      auto byte = static_cast<unsigned char>(utf8[i]);
      // Sequences of one to three bytes are told apart by the lead byte. For ╔ the bytes E2 95 94
      // give 2, then 0x95, then 0x2554, each step shifting in six more bits.
      int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
      char32_t glyph = length == 1 ? byte : length == 2 ? byte & 0x1F : byte & 0x0F;
      for (int k = 1; k < length; ++k) glyph = glyph << 6 | (utf8[i + k] & 0x3F);
      out += glyph;
      i += length;
    }
    return out;
  }
};

// What the door streams, taken in as the web view takes it.
PcScreen Received(const PcScreen& door_screen, const PcScreen* before = nullptr) {
  // The screen outlives the call because a change message only makes sense on top of what was
  // taken before. A test therefore calls once without a previous screen, then passes the door
  // screen as it stood at its last call.
  static PcScreen taken;
  if (!before) {
    EXPECT_TRUE(ApplyScreen(taken, EncodeScreen(door_screen)));
  } else {
    EXPECT_TRUE(ApplyChanges(taken, EncodeChanges(*before, door_screen)));
  }
  return taken;
}

PcScreen SysopScreen() {
  PcScreen screen;
  screen.SetTextAttribute(0x1E);
  screen.MoveCursor(2, 3);
  screen.Write("\xC9\xCD\xBB Vistrels for JOHN SMITH");
  screen.SetTextAttribute(0x70);
  screen.MoveCursor(24, 1);
  screen.Write("1 JOHN SMITH   555-1234");  // the sysop's status line
  // The cursor is parked away from both texts, so the tests can tell its reported place from where
  // the last write ended.
  screen.MoveCursor(20, 14);
  return screen;
}

TEST(ScreenFeed, TheFirstMessageCarriesTheWholeCallerView) {
  PcScreen view = CallerView(Received(SysopScreen()), "");
  ScreenFeed feed;
  std::string first = feed.Next(view);
  // A new feed has sent nothing yet, so blank rows are sent as well and the page need not assume
  // any starting content.
  ASSERT_EQ(json::parse("{" + first + "}").at("runs").size(), 25u) << "every row";
  PageCells page;
  page.Apply(first);
  EXPECT_EQ(page.glyphs[1].substr(2, 27), U"╔═╗ Vistrels for JOHN SMITH");
  EXPECT_EQ(page.attrs[1][2], 0x1E);
  EXPECT_EQ(page.glyphs[23], std::u32string(80, U' ')) << "the status rows are the sysop's";
  EXPECT_EQ(page.attrs[23][0], 0x07);
  EXPECT_EQ(page.cursor[0], 20);
  EXPECT_EQ(page.cursor[1], 14);
  EXPECT_EQ(feed.Next(view), "") << "nothing changed";
}

TEST(ScreenFeed, LaterMessagesCarryOnlyTheChangedRuns) {
  PcScreen door = SysopScreen();
  ScreenFeed feed;
  PageCells page;
  page.Apply(feed.Next(CallerView(Received(door), "")));

  // The copy has to be taken before drawing, since the change message is worked out from the
  // difference between the two screens.
  PcScreen before = door;
  door.MoveCursor(5, 10);
  door.Write("X");
  door.MoveCursor(5, 20);
  door.Write("Y");
  door.MoveCursor(9, 1);
  std::string changes = feed.Next(CallerView(Received(door, &before), ""));
  json runs = json::parse("{" + changes + "}").at("runs");
  // X in column 10 and Y in column 20 share a row, so they travel as one run with the unchanged
  // cells between them: 20 - 10 + 1 = 11 cells. Moving the cursor to row 9 adds no run.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0][0], 5);
  EXPECT_EQ(runs[0][1], 10);
  EXPECT_EQ(runs[0][3].size(), 11u) << "first to last changed cell";
  page.Apply(changes);
  EXPECT_EQ(page.glyphs[4][9], U'X');
  EXPECT_EQ(page.glyphs[4][19], U'Y');

  before = door;
  door.MoveCursor(10, 1);
  std::string moved = feed.Next(CallerView(Received(door, &before), ""));
  EXPECT_EQ(moved, "\"cursor\":[10,1,1],\"runs\":[]") << "only the cursor moved";
}

TEST(ScreenFeed, ASlowWatcherSkipsTheScreensBetween) {
  PcScreen door = SysopScreen();
  ScreenFeed slow;
  // The message is dropped on purpose: the call only makes the feed remember this view as the one
  // already sent.
  slow.Next(CallerView(door, ""));
  // Fifty screens pass without a call to Next. The feed compares with the last view it sent, not
  // with each one between, so a single message must bring all fifty stars.
  for (int i = 0; i < 50; ++i) {
    door.MoveCursor(7, 1 + i);
    door.Write("*");
  }
  PageCells page;
  page.Apply(slow.Next(CallerView(door, "")));
  EXPECT_EQ(page.glyphs[6].substr(0, 50), std::u32string(50, U'*'));
}

TEST(ScreenFeed, AHiddenNameIsMaskedOnTheScreen) {
  PcScreen view = CallerView(SysopScreen(), "JOHN SMITH");
  PageCells page;
  ScreenFeed feed;
  page.Apply(feed.Next(view));
  // The name's ten characters, its inner blank included, become ten stars, so the text after a
  // name would not shift. The name starts at index 19, which puts the colour checked below under
  // its second star.
  EXPECT_EQ(page.glyphs[1].substr(2, 27), U"╔═╗ Vistrels for **********");
  EXPECT_EQ(page.attrs[1][20], 0x1E) << "colours kept";
}

}  // namespace
}  // namespace vistrels
