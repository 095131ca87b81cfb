// Benchmark: the top ten exported (ANSI, HTML, JSON) from 10,000 and
// 1,000,000 score records, and the whole ranking `list` prints, beside one
// read of the same file in 1 MiB blocks, the floor any scan of it pays.
// Warm cache, median of several runs. Run after a build:
// build/bench/bench_scores_export
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/score_export.h"
#include "game/score_file.h"
#include "game/score_ranking.h"
#include "median_time.h"

namespace {

constexpr int kRuns = 9;

// Players with scores spread over 0-99,999, in no order.
void WriteScoreFile(long count) {
  std::mt19937 random(7);
  std::ofstream out("wexlan.usr", std::ios::binary);
  std::string block;
  for (long k = 1; k <= count; ++k) {
    std::string name = "Player " + std::to_string(k);
    int32_t score = static_cast<int32_t>(random() % 100000);
    block += vistrels::FormatScoreRecord({vistrels::ScoreNameField(name), score});
    if (block.size() > (1 << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block;
}

void ReadOnce() {
  int fd = open("wexlan.usr", O_RDONLY);
  std::vector<char> buffer(1 << 20);
  while (read(fd, buffer.data(), buffer.size()) > 0) {
  }
  close(fd);
}

void Export(vistrels::ExportFormat format) {
  vistrels::ScoreExport scores{"Vistrels", {2026, 12, 21, 9, 0, 0}, {}, false};
  scores.boards.push_back({"", vistrels::TopTenOfScores()});
  std::string bytes = vistrels::RenderExport(scores, format);
  if (bytes.empty()) std::abort();
}

}  // namespace

int main() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vistrels-bench-scores";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  for (long count : {10000L, 1000000L}) {
    WriteScoreFile(count);
    ReadOnce();
    double floor = MedianMilliseconds(kRuns, ReadOnce);
    double ansi = MedianMilliseconds(kRuns, [] { Export(vistrels::ExportFormat::kAnsi); });
    double html = MedianMilliseconds(kRuns, [] { Export(vistrels::ExportFormat::kHtml); });
    double json = MedianMilliseconds(kRuns, [] { Export(vistrels::ExportFormat::kJson); });
    double list = MedianMilliseconds(kRuns, [] {
      if (vistrels::RankedScores(SIZE_MAX).empty()) std::abort();
    });
    std::printf(
        "%8ld players: export ansi %.2f ms, html %.2f ms, json %.2f ms; list (every player "
        "ranked) %.1f ms; one read of the file %.2f ms\n",
        count, ansi, html, json, list, floor);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
}
