/*
 * Checks the monitor wire format from both ends: values are encoded, decoded again and compared
 * with what went in. A frame is a type byte, a two-byte length and a payload. Screen payloads open
 * with three cursor bytes, then carry all cells in a snapshot or runs of cells in a change set.
 * The screen tests start from one patterned screen and compare cells and cursor, so data that is
 * shifted, dropped or half applied shows up.
 */
#include "monitor/monitor_protocol.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

bool SameCellsAndCursor(const PcScreen& a, const PcScreen& b) {
  for (int row = 1; row <= PcScreen::kRows; ++row)
    for (int column = 1; column <= PcScreen::kColumns; ++column)
      if (!(a.At(row, column) == b.At(row, column))) return false;
  return a.CursorRow() == b.CursorRow() && a.CursorColumn() == b.CursorColumn() &&
         a.CursorVisible() == b.CursorVisible();
}

PcScreen Patterned() {
  PcScreen screen;
  // Row 25, column 80 gives the character 25 * 7 + 80 = 255, which just fits a byte; its
  // attribute, 265, wraps to 9. Neighbouring cells differ, so a cell shifted by one is noticed.
  for (int row = 1; row <= PcScreen::kRows; ++row)
    for (int column = 1; column <= PcScreen::kColumns; ++column)
      screen.Put(row, column,
                 {static_cast<uint8_t>(row * 7 + column), static_cast<uint8_t>(row + column * 3)});
  screen.MoveCursor(24, 80);
  screen.ShowCursor(false);
  return screen;
}

TEST(MonitorFrames, ReadBackWhetherTheyArriveWholeTogetherOrByteByByte) {
  std::string long_payload(70000, 'x');
  // The explicit length keeps the leading NUL, which would otherwise end the string at once.
  std::string bytes = EncodeFrame(FrameType::kKey, std::string("\0\x48", 2)) +
                      EncodeFrame(FrameType::kWatch, "") +
                      EncodeFrame(FrameType::kNotice, long_payload);
  for (size_t step : {bytes.size(), size_t{1}}) {
    FrameReader reader;
    std::vector<Frame> frames;
    for (size_t at = 0; at < bytes.size(); at += step) {
      reader.Feed(std::string_view(bytes).substr(at, step));
      while (auto frame = reader.Next()) frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, 'K');
    EXPECT_EQ(frames[0].payload, std::string("\0\x48", 2));
    EXPECT_EQ(frames[1].type, 'W');
    EXPECT_EQ(frames[1].payload, "");
    EXPECT_EQ(frames[2].payload.size(), kMaxFramePayload) << "cut to what two bytes can say";
    EXPECT_EQ(reader.Pending(), 0u);
  }
}

TEST(MonitorFrames, ManySmallFramesFedAtOnceAreReadEveryOne) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += EncodeFrame(FrameType::kKey, i % 2 ? "a" : "b");
  FrameReader reader;
  // A frame here is 3 + 1 = 4 bytes, so holding back one byte leaves 99999 whole frames and 3
  // bytes waiting.
  reader.Feed(std::string_view(bytes).substr(0, bytes.size() - 1));
  // The count is also the position that picks the expected payload, so a lost frame leaves it
  // short.
  int frames = 0;
  while (auto frame = reader.Next()) frames += frame->payload == (frames % 2 ? "a" : "b");
  EXPECT_EQ(frames, 99999);
  EXPECT_EQ(reader.Pending(), 3u) << "the last frame's header and payload less one byte";
  reader.Feed(std::string_view(bytes).substr(bytes.size() - 1));
  EXPECT_EQ(reader.Next()->payload, "a");
  EXPECT_EQ(reader.Pending(), 0u);
}

TEST(MonitorFrames, HeaderIsTypeThenLengthHighByteFirst) {
  // 258 is 0x0102; its two bytes differ, so a header with the low byte first would fail.
  EXPECT_EQ(EncodeFrame(FrameType::kInfo, std::string(258, 'a')).substr(0, 3),
            std::string("I\x01\x02", 3));
}

TEST(MonitorSummary, NameGoesAsUtf8AndNoValueBreaksItsLine) {
  CallSummary summary{.node = 12,
                      .caller = "JOS\x90 \x0A",  // CP437 E-acute, then a line feed byte
                      .time_left = 55,
                      .activity = "Main\nmenu",
                      .idle_seconds = 7};
  std::string payload = EncodeSummary(summary);
  EXPECT_EQ(payload, "node=12\ncaller=JOS\u00c9  \nleft=55\ndoing=Main menu\nidle=7\n");
  // An unknown key and a line without an equals sign are skipped and leave the known fields
  // intact. The caller comes back as UTF-8, not as the CP437 byte it started from.
  CallSummary back = DecodeSummary(payload + "later=field\nnot a line\n");
  EXPECT_EQ(back.node, 12);
  EXPECT_EQ(back.caller, "JOS\u00c9  ");
  EXPECT_EQ(back.time_left, 55);
  EXPECT_EQ(back.activity, "Main menu");
  EXPECT_EQ(back.idle_seconds, 7);
}

TEST(MonitorScreen, SnapshotRebuildsEveryCellAndTheCursor) {
  PcScreen sent = Patterned();
  std::string payload = EncodeScreen(sent);
  EXPECT_EQ(payload.size(), 3u + 2 * 25 * 80);
  PcScreen received;
  ASSERT_TRUE(ApplyScreen(received, payload));
  EXPECT_TRUE(SameCellsAndCursor(received, sent));
}

TEST(MonitorScreen, ChangesCarryOnlyWhatDiffers) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed;  // row, column
    bool move_cursor;
    size_t runs;
  } cases[] = {
      {"nothing", {}, false, 0},
      {"cursor only", {}, true, 0},
      {"one cell", {{5, 10}}, false, 1},
      {"a short gap is bridged", {{5, 10}, {5, 12}}, false, 1},
      {"a long gap starts a new run", {{5, 10}, {5, 20}}, false, 2},
      {"runs never cross rows", {{5, 80}, {6, 1}}, false, 2},
      {"a whole row", {}, false, 1},
  };
  for (const Case& c : cases) {
    PcScreen before = Patterned(), after = before;
    auto changed = c.changed;
    if (std::string(c.what) == "a whole row")
      for (int column = 1; column <= 80; ++column) changed.push_back({25, column});
    // No patterned cell named in the cases already holds this value, so every Put is a real
    // change.
    for (auto [row, column] : changed) after.Put(row, column, {'#', 0x1E});
    if (c.move_cursor) after.MoveCursor(3, 4);
    std::string payload = EncodeChanges(before, after);
    if (changed.empty() && !c.move_cursor) {
      EXPECT_EQ(payload, "") << c.what;
      continue;
    }
    size_t cells = 0, runs = 0;
    // Runs follow the three cursor bytes. Each is row, column and count, then two bytes a cell, so
    // a run of 3 cells takes 9 bytes.
    for (size_t at = 3; at + 3 <= payload.size();
         at += 3 + 2 * static_cast<uint8_t>(payload[at + 2])) {
      ++runs;
      cells += static_cast<uint8_t>(payload[at + 2]);
    }
    EXPECT_EQ(runs, c.runs) << c.what;
    // Bridging columns 10 and 12 also sends column 11: 3 cells for 2 changes, the one extra
    // allowed here.
    EXPECT_LE(cells, changed.size() + 1) << c.what;
    PcScreen rebuilt = before;
    ASSERT_TRUE(ApplyChanges(rebuilt, payload)) << c.what;
    EXPECT_TRUE(SameCellsAndCursor(rebuilt, after)) << c.what;
  }
}

TEST(MonitorScreen, MalformedPayloadsChangeNothing) {
  PcScreen before = Patterned(), after = before;
  after.Put(2, 2, {'A', 0x0F});
  after.Put(9, 70, {'B', 0x0F});
  // The two changes make two runs, so cutting the last byte leaves a whole first run that must not
  // be applied alone.
  std::string good = EncodeChanges(before, after);
  std::string bad_cursor = good;
  bad_cursor[0] = 26;
  std::string past_the_edge("\x01\x01\x01\x01\x50\x02xxxx", 10);  // two cells from column 80
  // In turn: no bytes, a cut cursor, a cut last run, cursor row 26 of 25, a run past column 80 and
  // a run of no cells.
  const std::string broken[] = {
      "",         good.substr(0, 2), good.substr(0, good.size() - 1),
      bad_cursor, past_the_edge,     std::string("\x01\x01\x01\x01\x01\x00", 6)};
  for (const std::string& payload : broken) {
    PcScreen screen = before;
    EXPECT_FALSE(ApplyChanges(screen, payload));
    EXPECT_TRUE(SameCellsAndCursor(screen, before));
  }
  PcScreen screen = before;
  EXPECT_FALSE(ApplyScreen(screen, EncodeScreen(after).substr(1)));
  EXPECT_TRUE(SameCellsAndCursor(screen, before));
}

}  // namespace
}  // namespace vistrels
