/*
 * Checks how rows of a clue source are judged, turned into the game's clue file and read back from
 * it. Rows are built by hand with their line numbers, so no CSV is parsed here. The checker's
 * findings are compared in full, and the builder gets rows the checker has nothing against. Source
 * text is UTF-8 and the clue file CP437, so the tests use accented letters to show the conversion
 * both ways.
 */
#include "clue_source.h"

#include <gtest/gtest.h>

#include "game/clue_file.h"

namespace vistrels {
namespace {

const SourceRow kHeader{1, {"answer", "clue1", "clue2", "clue3", "clue4", "clue5"}};

// The line is passed in because it need not follow from the row's place in the list: blank source
// lines leave gaps. Defaults keep the other fields valid, so a test varies just what it is about.
SourceRow Row(int line, std::string answer, std::string clue1 = "a clue") {
  return {line, {std::move(answer), std::move(clue1), "two", "three", "four", "five"}};
}

std::string Describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings)
    text += std::to_string(f.line) + (f.severity == Severity::kError ? " E " : " W ") + f.message +
            "\n";
  return text;
}

// Two limits apply to an answer: a guess holds 25 characters and the file 30. One of 26 is stored
// whole but can't be won, one of 31 is also cut, and both facts go into a single finding. Repeated
// answers are found regardless of case, and an answer of blanks counts as empty.
TEST(CheckClueSource, FindsEveryKindOfFaultWithItsLine) {
  std::vector<SourceRow> rows = {
      kHeader,
      Row(2, "Elvis Presley"),
      Row(3, "Wolfgang Amadeus Mozart Jr"),  // 26 characters
      Row(4, "Mary Queen Of Scots", std::string(26, 'c')),
      Row(6, "elvis presley"),  // line 5 was blank
      {7, {"Too", "few"}},
      Row(8, "   "),
      Row(9, "Caf\xe2\x82\xac"),  // the euro sign has no PC form
      Row(10, std::string(31, 'a')),
  };
  std::vector<Finding> findings = CheckClueSource(rows);
  const Finding expected[] = {
      {3, Severity::kWarning,
       "the answer is 26 characters; a guess holds 25, so it can never be won"},
      {4, Severity::kWarning, "clue 1 is 26 characters and is cut to 25"},
      {6, Severity::kWarning, "the answer is the same as on line 2"},
      {7, Severity::kError, "has 2 fields; a puzzle needs 6 (answer and five clues)"},
      {8, Severity::kError, "the answer is empty"},
      {9, Severity::kError, "holds a character that the PC character set (code page 437) lacks"},
      {10, Severity::kWarning,
       "the answer is 31 characters; a guess holds 25, so it can never be won, and it is cut to "
       "30"},
  };
  // Comparing whole vectors also fails on an extra finding or a different order.
  EXPECT_EQ(findings, std::vector<Finding>(std::begin(expected), std::end(expected)))
      << Describe(findings);
  EXPECT_TRUE(HasErrors(findings));
}

TEST(CheckClueSource, NeedsTheHeaderAndAPuzzle) {
  EXPECT_EQ(CheckClueSource({}).at(0).line, 1);
  std::vector<Finding> no_header = CheckClueSource({Row(1, "Elvis"), Row(2, "Cher")});
  // A missing header gives a single error, with nothing said about the rows after it.
  ASSERT_EQ(no_header.size(), 1u);
  EXPECT_EQ(no_header[0].severity, Severity::kError);
  EXPECT_TRUE(HasErrors(CheckClueSource({kHeader})));
  // Header names match in any case and with blanks around them.
  SourceRow shouting{1, {"ANSWER", " Clue1", "CLUE2", "clue3", "clue4", "Clue5 "}};
  EXPECT_TRUE(CheckClueSource({shouting, Row(2, "Cher")}).empty());
}

TEST(BuildClueFile, StoresEachRowInThePcCharacterSet) {
  std::vector<SourceRow> rows = {kHeader, Row(2, "Pel\xc3\xa9", "f\xc3\xbatbol"), Row(3, "Cher")};
  ASSERT_TRUE(CheckClueSource(rows).empty());
  std::string bytes = BuildClueFile(rows);
  std::vector<Puzzle> puzzles = ParseClueFile(bytes);
  // Has to pass before the puzzles are indexed below.
  ASSERT_EQ(bytes.size(), 2 * kClueRecordSize);
  EXPECT_EQ(puzzles[0].answer, "Pel\x82");
  EXPECT_EQ(puzzles[0].clues[0], "f\xa3tbol");
  EXPECT_EQ(puzzles[1].clues[4], "five");
}

TEST(ClueFileRows, GiveTheSourceBack) {
  // The blanks before Cher must survive the way there and back.
  std::vector<SourceRow> rows = {kHeader, Row(2, "Pel\xc3\xa9"), Row(3, "  Cher")};
  std::vector<std::vector<std::string>> back = ClueFileRows(BuildClueFile(rows));
  ASSERT_EQ(back.size(), 3u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(back[i], rows[i].fields) << i;
}

}  // namespace
}  // namespace vistrels
