// Benchmark: the caller found among 100,000 and 1,000,000 score records (the
// caller's record last, the worst case), beside reading the same file once
// through in 1 MiB blocks, the floor any lookup of the file pays. Warm cache,
// median of several runs. Run after a build: build/bench/bench_score_lookup
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/score_file.h"
#include "median_time.h"

namespace {

const vistrels::GameFiles kHomeFiles = vistrels::GameFilesFor("", "Wexlan");

constexpr int kRuns = 15;
constexpr const char* kCaller = "Wanted Caller";

void WriteScoreFile(long count) {
  std::ofstream out("wexlan.usr", std::ios::binary);
  std::string block;
  for (long k = 1; k < count; ++k) {
    block += vistrels::FormatScoreRecord({"Caller " + std::to_string(k), static_cast<int32_t>(k)});
    if (block.size() > (1 << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block << vistrels::FormatScoreRecord({kCaller, 100});
}

void ReadThrough() {
  int fd = open("wexlan.usr", O_RDONLY);
  std::vector<char> buffer(1 << 20);
  while (read(fd, buffer.data(), buffer.size()) > 0) {
  }
  close(fd);
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vistrels-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  for (long count : {100000L, 1000000L}) {
    WriteScoreFile(count);
    vistrels::ScoreRecord found =
        vistrels::FindOrAddCaller(kHomeFiles, kCaller);  // warms the cache
    if (found.number != count) std::printf("wrong record %lld\n", (long long)found.number);
    double find = MedianMilliseconds(kRuns, [] { vistrels::FindOrAddCaller(kHomeFiles, kCaller); });
    double read = MedianMilliseconds(kRuns, ReadThrough);
    std::printf(
        "%8ld score records: find the caller %.2f ms, read the file through %.2f ms "
        "(ratio %.1f)\n",
        count, find, read, find / read);
  }
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  return 0;
}
