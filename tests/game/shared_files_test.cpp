// Two door runs (two processes) sharing the score file and the top ten.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bulletin/top_ten.h"
#include "door/top_ten_display.h"
#include "game/score_file.h"
#include "platform/text.h"
#include "support/harness.h"

namespace vistrels {
namespace {

constexpr int kRounds = 50;

std::string CallerName(int node, int round) {
  return "Node" + std::to_string(node) + " Caller" + std::to_string(round);
}

int32_t ScoreOf(int node, int round) { return round * 2 + node; }  // distinct over both nodes

// One node: each round a new caller arrives, wins and enters the top ten.
void RunNode(int node) {
  testing::FakeClock clock;
  testing::FakeLine line{clock};
  PcScreen screen;
  testing::FakeTerminal terminal{clock};
  testing::FakeInputWait wait{clock, line, terminal};
  Door door(Platform{line, screen, &terminal, clock, wait});
  door.identity = {"Vistrels", "Wexlan", " v1.4"};
  for (int round = 0; round < kRounds; ++round) {
    door.caller.user_name = CallerName(node, round);
    ScoreRecord record = FindOrAddCaller(door.files(), door.caller.user_name);
    ScoreFile scores(door.files());
    PutCallerOnTopTen(door, scores.AddPoints(record, ScoreOf(node, round), ScoreOf(node, round)));
  }
}

// The node waits until the parent closes the start pipe's write end.
pid_t StartNode(int node, const int start_pipe[2]) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  close(start_pipe[1]);
  char go;
  int status = read(start_pipe[0], &go, 1) == 0 ? 0 : 1;
  try {
    RunNode(node);
  } catch (...) {
    status = 1;
  }
  _exit(status);
}

// The files as a reader sees them while both nodes write: always whole.
void ExpectWhole(const testing::TempDir& dir) {
  std::string scores = dir.Read("wexlan.usr");
  EXPECT_EQ(scores.size() % kScoreRecordSize, 0u);
  const std::pair<const char*, size_t> text_files[] = {
      {"Wexlan.BUL", 11}, {"Wexlan.BLT", 14}, {"WexlanG.BLT", 14}};
  for (auto [name, lines] : text_files) {
    std::string bytes = dir.Read(name);  // "" until the first node writes it
    if (!bytes.empty()) {
      EXPECT_EQ(SplitLines(bytes).size(), lines) << name;
    }
  }
}

TEST(SharedFiles, TwoNodesAddingCallersAtOnceLoseNothing) {
  testing::TempDir dir;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  pid_t nodes[] = {StartNode(1, start), StartNode(2, start)};
  close(start[0]);
  close(start[1]);  // both nodes go

  int running = 2, failures = 0;
  while (running > 0) {
    ExpectWhole(dir);
    for (pid_t& pid : nodes) {
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        failures += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
        pid = 0;
        --running;
      }
    }
  }
  ASSERT_EQ(failures, 0);

  std::vector<ScoreRecord> records = ParseScoreFile(dir.Read("wexlan.usr"));
  EXPECT_EQ(records.size(), 2u * kRounds);
  for (int node = 1; node <= 2; ++node)
    for (int round = 0; round < kRounds; ++round) {
      auto found = std::find_if(records.begin(), records.end(), [&](const ScoreRecord& r) {
        return BelongsTo(r, CallerName(node, round));
      });
      ASSERT_TRUE(found != records.end()) << CallerName(node, round);
      EXPECT_EQ(found->score, ScoreOf(node, round));
    }
  TopTenList list = ParseTopTen(dir.Read("Wexlan.BUL"));
  for (size_t place = 0; place < 10; ++place)
    EXPECT_EQ(list.scores[place], static_cast<int32_t>(2 * kRounds - place)) << place + 1;
}

}  // namespace
}  // namespace vistrels
