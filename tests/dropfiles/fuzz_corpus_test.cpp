// Every file of the fuzz corpora (and whatever the fuzzers found and were
// kept) goes through the pure parse and serialise of its reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_drivers.h"

namespace vistrels::fuzz {
namespace {

// A file that cannot be opened gives an empty string, not a failure.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// No result is compared: the test passes when the runs return without a crash or an exception.
TEST(FuzzCorpusTest, EveryReaderRunsItsWholeCorpus) {
  const std::filesystem::path corpora = std::string(VISTRELS_SOURCE_DIR) + "/tests/fuzz/corpus";
  for (const FuzzDriver& driver : FuzzDrivers()) {
    SCOPED_TRACE(driver.name);
    const std::filesystem::path directory = corpora / driver.name;
    // Ends the test here, since directory_iterator throws on a missing directory.
    ASSERT_TRUE(std::filesystem::is_directory(directory));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      driver.run(driver.format, Bytes(entry.path()));
      ++files;
    }
    // An empty corpus directory would otherwise pass without running the driver once.
    EXPECT_GT(files, 0);
  }
}

// The reverse of the test above: a directory whose name matches no driver would never be run.
TEST(FuzzCorpusTest, EveryCorpusHasItsDriver) {
  const std::filesystem::path corpora = std::string(VISTRELS_SOURCE_DIR) + "/tests/fuzz/corpus";
  for (const auto& entry : std::filesystem::directory_iterator(corpora)) {
    std::string name = entry.path().filename();
    bool found = false;
    for (const FuzzDriver& driver : FuzzDrivers()) found = found || driver.name == name;
    EXPECT_TRUE(found) << "no driver for the corpus " << name;
  }
}

TEST(FuzzCorpusTest, EveryPrefixOfEveryCorpusFileRuns) {
  const std::filesystem::path corpora = std::string(VISTRELS_SOURCE_DIR) + "/tests/fuzz/corpus";
  for (const FuzzDriver& driver : FuzzDrivers()) {
    for (const auto& entry : std::filesystem::directory_iterator(corpora / driver.name)) {
      std::string bytes = Bytes(entry.path());
      // Starts at the empty input and ends at the whole file, so a 3 byte file gives 4 runs. The
      // bytes parsed grow with the square of the file size, so large corpus files make this test
      // slow.
      for (size_t length = 0; length <= bytes.size(); ++length)
        driver.run(driver.format, std::string_view(bytes).substr(0, length));
    }
  }
}

}  // namespace
}  // namespace vistrels::fuzz
