// The clue tool as the sysop runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "game/clue_file.h"
#include "support/harness.h"

namespace vistrels {
namespace {

// The status stays -1 when the run did not exit normally, which matches none of the codes the
// tests expect.
struct ToolRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Each test gets a new fixture and with it a new directory. The tests name files relative to it
// and Run adds no path, so it must be the working directory while the tool runs.
class ClueToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so a missing tool gives this one
    // message instead of a string of odd ones.
    ASSERT_TRUE(std::filesystem::exists(kTool)) << kTool << " must be built first (make cluetool)";
  }

  // Goes through the shell, so the arguments are split at blanks. Without errors the output is the
  // tool's standard output alone, fit for an exact comparison.
  ToolRun Run(const std::string& arguments, bool with_errors = true) {
    std::string command = kTool + " " + arguments + (with_errors ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose waits for the end and returns a wait status, from which the exit code still has to be
    // taken.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  const std::string kTool = std::string(VISTRELS_BINARY_DIR) + "/cluetool";
  testing::TempDir dir;
};

constexpr const char* kSourceHeaderLine = "answer,clue1,clue2,clue3,clue4,clue5\n";

// Must be written just as the tool lists it, with quotes around the fields that hold a comma, a
// quote or leading blanks, because the listing is compared with it byte for byte. Quotes where
// none are needed would not come back.
const char* kCleanSource =
    "answer,clue1,clue2,clue3,clue4,clue5\n"
    "Elvis Presley,singer,\"born in Tupelo, MS\",Graceland,Hound Dog,the King\n"
    "Pel\xc3\xa9,football,Brazil,Santos,\"the \"\"King\"\" too\",three World Cups\n"
    "\"  Cher\",singer,actress,Believe,Sonny,one name\n";

TEST_F(ClueToolTest, ACleanSourceBuildsAndListsBackTheSame) {
  dir.Write("clues.csv", kCleanSource);
  // Without a second argument the clue file is data.inf; the later build names its own.
  ToolRun build = Run("build clues.csv");
  EXPECT_EQ(build.status, 0) << build.output;
  std::string clue_file = dir.Read("data.inf");
  ASSERT_EQ(clue_file.size(), 3 * kClueRecordSize);
  EXPECT_EQ(ParseClueFile(clue_file)[1].answer, "Pel\x82");

  ToolRun list = Run("list", false);
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.output, kCleanSource);
  dir.Write("again.csv", list.output);
  EXPECT_EQ(Run("build again.csv other.inf").status, 0);
  // Building from the listing must give the same bytes, so nothing is lost in either direction.
  EXPECT_EQ(dir.Read("other.inf"), clue_file);
  EXPECT_EQ(Run("check clues.csv").status, 0);
}

const char* kFaultySource =
    "answer,clue1,clue2,clue3,clue4,clue5\n"
    "Elvis Presley,singer,\"two\nlines\",three,four,five\n"  // lines 2-3
    "Wolfgang Amadeus Mozart Jr,a,b,c,d,e\n"                 // 4
    "Cher,a clue that is far too long,b,c,d,e\n"             // 5
    "\n"
    "ELVIS PRESLEY,a,b,c,d,e\n"  // 7
    "Too,few\n"                  // 8
    ",a,b,c,d,e\n";              // 9

TEST_F(ClueToolTest, CheckListsEveryFaultWithItsLine) {
  dir.Write("bad.csv", kFaultySource);
  ToolRun check = Run("check bad.csv");
  EXPECT_EQ(check.status, 1);
  for (const char* expected : {
           "bad.csv:4: warning: the answer is 26 characters",
           "bad.csv:5: warning: clue 1 is 27 characters and is cut to 25",
           "bad.csv:7: warning: the answer is the same as on line 2",
           "bad.csv:8: error: has 2 fields",
           "bad.csv:9: error: the answer is empty",
       })
    EXPECT_NE(check.output.find(expected), std::string::npos) << expected << "\n" << check.output;
  // check reports and writes nothing, not even the clue file.
  EXPECT_FALSE(dir.Exists("data.inf"));
}

// One error in the source is enough to keep the old file byte for byte, although other rows are
// fine.
TEST_F(ClueToolTest, ASourceWithErrorsLeavesTheClueFileUntouched) {
  dir.Write("data.inf", "the old clue file");
  dir.Write("bad.csv", kFaultySource);
  ToolRun build = Run("build bad.csv");
  EXPECT_EQ(build.status, 1);
  EXPECT_NE(build.output.find("data.inf not written"), std::string::npos) << build.output;
  EXPECT_EQ(dir.Read("data.inf"), "the old clue file");
}

TEST_F(ClueToolTest, WarningsAloneStillBuild) {
  dir.Write("warn.csv",
            std::string(kSourceHeaderLine) + "Cher,a clue that is far too long,b,c,d,e\n");
  ToolRun build = Run("build warn.csv");
  // Status 1 also stands for warnings, so it doesn't tell whether a file was written. Here it was,
  // with the 27-character clue cut to its first 25.
  EXPECT_EQ(build.status, 1);
  EXPECT_NE(build.output.find("warn.csv:2: warning:"), std::string::npos) << build.output;
  EXPECT_EQ(ParseClueFile(dir.Read("data.inf")).at(0).clues[0], "a clue that is far too lo");
}

TEST_F(ClueToolTest, BrokenQuotingIsAnErrorAtItsLine) {
  dir.Write("data.inf", "old");
  dir.Write("quotes.csv", std::string(kSourceHeaderLine) + "Cher,a,b,c,d,e\n\"Ch\"er,a,b,c,d,e\n");
  ToolRun build = Run("build quotes.csv");
  EXPECT_EQ(build.status, 1);
  EXPECT_NE(build.output.find("quotes.csv:3: error: malformed CSV"), std::string::npos)
      << build.output;
  EXPECT_EQ(dir.Read("data.inf"), "old");
}

TEST_F(ClueToolTest, SetupMakesAGameDirectoryAndKeepsWhatIsThere) {
  // Neither new nor new/game exists yet, so setup has to make both levels and fill the directory
  // with its own source and configuration.
  ToolRun setup = Run("setup new/game");
  EXPECT_EQ(setup.status, 0) << setup.output;
  EXPECT_NE(setup.output.find("Edit door.cfg"), std::string::npos) << setup.output;
  EXPECT_GT(ParseClueFile(dir.Read("new/game/data.inf")).size(), 100u);
  EXPECT_EQ(dir.Read("new/game/door.cfg").substr(0, 1), "/") << "a Linux drop-file path";

  dir.Write("own/clues.csv", kCleanSource);
  dir.Write("own/door.cfg", "mine");
  // Files already there are kept, and the clue file is built from the source found there: three
  // puzzles instead of the hundred and more of a new directory.
  setup = Run("setup own");
  EXPECT_EQ(setup.status, 0) << setup.output;
  EXPECT_EQ(dir.Read("own/clues.csv"), kCleanSource);
  EXPECT_EQ(dir.Read("own/door.cfg"), "mine");
  EXPECT_EQ(ParseClueFile(dir.Read("own/data.inf")).size(), 3u) << "built from the own source";

  dir.Write("taken", "a file");
  // A plain file stands where the directory should go, so setup fails.
  EXPECT_EQ(Run("setup taken").status, 1);
  dir.Write("bad/clues.csv", kFaultySource);
  // A faulty source stops setup as it stops build, with no clue file left behind.
  EXPECT_EQ(Run("setup bad").status, 1);
  EXPECT_FALSE(dir.Exists("bad/data.inf"));
}

// Status 1 means the command was understood but failed on its files; 2 means the arguments
// themselves were wrong, be it none, an unknown command, too few or too many.
TEST_F(ClueToolTest, MissingFilesAndWrongUsage) {
  EXPECT_EQ(Run("check nowhere.csv").status, 1);
  EXPECT_EQ(Run("list nowhere.inf").status, 1);
  for (const char* usage : {"", "frobnicate", "build", "check a b", "list a b", "setup"})
    EXPECT_EQ(Run(usage).status, 2) << usage;
  ToolRun help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Exit status"), std::string::npos);
}

}  // namespace
}  // namespace vistrels
