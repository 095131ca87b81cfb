// Whole scripted calls checked for how their output reaches the caller: every
// screen is flushed before the door waits, nothing is left unwritten, and the
// lean output stage leaves every screen as the door's own bytes would.
#include <gtest/gtest.h>

#include "game_session.h"
#include "terminal/lean_output.h"

namespace vistrels::testing {
namespace {

struct Call {
  const char* name;
  const char* keys;
  bool answers_ansi = true;
};

// A menu, a puzzle with a clue and a win, the top ten and a quit; help,
// colour switching, a loss with typing mistakes, the bulletin, a caller
// without ANSI.
const Call kCalls[] = {
    {"WinAndTopTen", "P\rC\rG\relvis presley\r\rQ\rQ\ry\r"},
    {"HelpPages", "H\r\r\r\rQ\rn"},
    {"ColourOffAndOn", "C\rP\rC\rQ\rC\rQ\rn"},
    {"LossWithBackspaces", "P\rG\rab\b\bcd\r\rG\rx\r\rG\ry\r\rG\rz\r\rQ\rQ\rn"},
    {"Bulletin", "B\r\rQ\ry\r"},
    {"NoAnsi", "\rn", false},
};

struct OutputSession : ::testing::TestWithParam<Call> {
  GameSession session;
  void SetUp() override {
    session.CallRemotely("ANN LEE", {"unused", "Y"}, GetParam().answers_ansi);
    session.Type(GetParam().keys);
    ASSERT_TRUE(session.Play());
  }
};

TEST_P(OutputSession, EveryWaitFindsTheScreenFlushedAndTheEndLeavesNothingUnwritten) {
  EXPECT_GT(session.wait.waits, 0);
  EXPECT_EQ(session.wait.unflushed_waits, 0);
  EXPECT_EQ(session.line.Unflushed(), 0u);
}

// The door's bytes and the stage's, cut at every flush as the line cuts them.
std::vector<StreamPiece> PiecesAtFlushes(const FakeLine& line) {
  LeanOutput stage;
  std::vector<StreamPiece> pieces;
  size_t from = 0;
  for (size_t point : line.flush_points) {
    StreamPiece piece{line.sent.substr(from, point - from), ""};
    stage.Push(piece.first, piece.second);
    stage.Flush(piece.second);
    pieces.push_back(std::move(piece));
    from = point;
  }
  return pieces;
}

TEST_P(OutputSession, TheLeanStageShowsTheSameScreensAtEveryFlushWithFarFewerBytes) {
  std::vector<StreamPiece> pieces = PiecesAtFlushes(session.line);
  size_t legacy = 0, lean = 0;
  for (const StreamPiece& piece : pieces) {
    legacy += piece.first.size();
    lean += piece.second.size();
  }
  // Terminals of 25 and 24 rows, and a wide one.
  for (auto [rows, columns] : {std::pair{25, 80}, {24, 80}, {30, 100}}) {
    std::string compared = CompareInTerminal(pieces, rows, columns);
    EXPECT_EQ(compared.rfind("same ", 0), 0u) << rows << "x" << columns << " " << compared;
  }
  if (GetParam().answers_ansi) {
    EXPECT_LT(lean * 2, legacy) << lean << " of " << legacy;
  } else {
    EXPECT_EQ(lean, legacy) << "a plain-text caller gets the door's own bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(WholeCalls, OutputSession, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vistrels::testing
