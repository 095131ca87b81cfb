// Whole scripted calls checked for how their output reaches the caller: every
// screen is flushed before the door waits, and nothing is left unwritten.
#include <gtest/gtest.h>

#include "game_session.h"

namespace vistrels::testing {
namespace {

struct Call {
  const char* what;
  const char* keys;
  bool answers_ansi = true;
};

// A menu, a puzzle with a clue and a win, the top ten and a quit; help,
// colour switching, a loss with typing mistakes, the bulletin, a caller
// without ANSI.
const Call kCalls[] = {
    {"win and top ten", "P\rC\rG\relvis presley\r\rQ\rQ\ry\r"},
    {"help pages", "H\r\r\r\rQ\rn"},
    {"colour off and on", "C\rP\rC\rQ\rC\rQ\rn"},
    {"a loss with backspaces", "P\rG\rab\b\bcd\r\rG\rx\r\rG\ry\r\rG\rz\r\rQ\rQ\rn"},
    {"bulletin", "B\r\rQ\ry\r"},
    {"no ANSI", "\rn", false},
};

TEST(OutputSession, EveryWaitFindsTheScreenFlushedAndTheEndLeavesNothingUnwritten) {
  for (const Call& call : kCalls) {
    SCOPED_TRACE(call.what);
    GameSession session;
    session.CallRemotely("ANN LEE", {"unused", "Y"}, call.answers_ansi);
    session.Type(call.keys);
    ASSERT_TRUE(session.Play());
    EXPECT_GT(session.wait.waits, 0);
    EXPECT_EQ(session.wait.unflushed_waits, 0);
    EXPECT_EQ(session.line.Unflushed(), 0u);
  }
}

}  // namespace
}  // namespace vistrels::testing
