// vistrels-scores' command line: what each line means, and every line
// refused with its reason.
#include "scores_command_line.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// Feeds argument lists to ReadScoresCommand and checks the command or the fault that comes back.
// An accepted line leaves the fault empty, which is asserted before the fields of the two fuller
// commands are read. Values are checked as stored, so the tag abc must come back as ABC. The
// second test runs a table of refused lines.
TEST(ScoresCommandLine, ReadsEachCommandAndItsOptions) {
  ScoresCommandRead top = ReadScoresCommand({"--game-dir=/g", "top", "5", "--json", "--board=abc"});
  ASSERT_EQ(top.fault, "");
  EXPECT_EQ(top.command.action, ScoresAction::kTop);
  EXPECT_EQ(top.command.top_count, 5u);
  EXPECT_TRUE(top.command.json);
  EXPECT_EQ(top.command.board, "ABC");
  EXPECT_EQ(top.command.game_directory, "/g");

  ScoresCommandRead out =
      ReadScoresCommand({"export", "--format=html", "--output=x.html", "--all-boards"});
  ASSERT_EQ(out.fault, "");
  EXPECT_EQ(out.command.format, ExportFormat::kHtml);
  EXPECT_EQ(out.command.output, "x.html");
  EXPECT_TRUE(out.command.all_boards);

  EXPECT_EQ(ReadScoresCommand({"reset", "--archive"}).command.action, ScoresAction::kReset);
  EXPECT_EQ(ReadScoresCommand({"hall", "--json"}).command.action, ScoresAction::kHall);
  // --help overrides the command it stands with: the action is kHelp, not that of list.
  EXPECT_EQ(ReadScoresCommand({"list", "--help"}).command.action, ScoresAction::kHelp);
  EXPECT_EQ(ReadScoresCommand({"--version"}).command.action, ScoresAction::kVersion);
}

TEST(ScoresCommandLine, RefusesWhatACommandCannotTake) {
  struct Case {
    std::vector<std::string> line;
    std::string fault_part;
  } cases[] = {
      {{}, "no command"},
      {{"lst"}, "unknown command"},
      {{"list", "extra"}, "takes no operand"},
      {{"top"}, "top needs one number"},
      {{"top", "0"}, "from 1"},
      {{"top", "ten"}, "from 1"},
      {{"export"}, "needs --format"},
      {{"export", "--format=pdf"}, "ansi, html or json"},
      {{"export", "--format=json", "--json"}, "--json is for"},
      {{"list", "--output=x"}, "are for export"},
      {{"reset"}, "needs --archive"},
      {{"hall", "--archive"}, "--archive is for reset"},
      {{"list", "--board=TOOLONGTAG"}, "1 to 8 letters"},
      {{"list", "--board=A/B"}, "1 to 8 letters"},
      {{"list", "--board=A", "--all-boards"}, "exclude each other"},
      {{"list", "--board"}, "needs a value"},
      {{"list", "--json=yes"}, "takes no value"},
      {{"list", "--colour"}, "unknown option"},
  };
  // Each row holds just a telling part of the message, so wording around it may change. "top 0"
  // and "top ten" share the part "from 1", since zero and a word that is no number are refused
  // alike.
  for (const Case& c : cases) {
    std::string fault = ReadScoresCommand(c.line).fault;
    EXPECT_NE(fault.find(c.fault_part), std::string::npos)
        << ::testing::PrintToString(c.line) << ": " << fault;
  }
}

}  // namespace
}  // namespace vistrels
