// The league file's format: a round trip, and every way a file is refused.
#include "league_file.h"

#include <gtest/gtest.h>

#include "sha256.h"

namespace vistrels {
namespace {

// Tests the league file as text that is written, sealed with a SHA-256 line and parsed back. The
// two sample builders give one file of each kind; the round-trip tests use them as they are, and
// the rejection table damages the scores sample. BodyOf takes the checksum line off, Replaced
// makes one change, and Resealed adds a matching checksum, so a fault in the content can be told
// from a damaged file. The parser returns either a whole file or a failure with its reason.
LeagueFile SampleScores() {
  LeagueFile file;
  file.league = "VTL";
  file.season = 3;
  file.kind = LeagueKind::kScores;
  file.origin = "2:250/2";
  file.tag = "ALPHA";
  file.sequence = 17;
  file.whole = false;
  file.records = {{"ALPHA", 1234, "2026-12-20", "JOHN SMITH"},
                  {"ALPHA", -5, "2026-12-21", "Ann O'Neil Jr."}};
  return file;
}

// Starts from the scores sample and adds what the hub's kind carries besides: the last sequence
// seen from each origin, and the origins asked for a whole export. The BETA record is allowed
// here, while a board's own scores may hold only records under its own tag.
LeagueFile SampleStandings() {
  LeagueFile file = SampleScores();
  file.kind = LeagueKind::kStandings;
  file.origin = "2:250/1";
  file.tag = "HUB";
  file.whole = true;
  file.seen = {{"2:250/2", 17}, {"2:250/3.1", 4}};
  file.wanted = {"2:250/3.1"};
  file.records.push_back({"BETA", 99, "2026-12-01", "JOHN SMITH"});
  return file;
}

// The body with a fresh checksum line, as a writer that meant it would make it.
std::string Resealed(const std::string& body) { return body + "sha256 " + Sha256Hex(body) + "\n"; }

// Searches from the end, so the last "sha256 " is taken as the start of the checksum line. The
// line end before it stays in the body, because the checksum covers it.
std::string BodyOf(const std::string& bytes) { return bytes.substr(0, bytes.rfind("sha256 ")); }

// Changes the first occurrence only. The expectation reports a text that is not found before
// replace() throws out_of_range, so a case cannot go on with an unchanged file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(LeagueFileTest, ScoresAndStandingsReadBackAsWritten) {
  for (const LeagueFile& file : {SampleScores(), SampleStandings()}) {
    LeagueParse parsed = ParseLeagueFile(SerializeLeagueFile(file));
    // The text after << is evaluated only when the assertion fails. On success the variant holds
    // no failure, and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<LeagueFile>(parsed))
        << std::get<LeagueParseFailure>(parsed).detail;
    EXPECT_EQ(std::get<LeagueFile>(parsed), file);
  }
}

TEST(LeagueFileTest, TheTextIsLinesEndedByItsChecksum) {
  std::string bytes = SerializeLeagueFile(SampleScores());
  EXPECT_TRUE(bytes.starts_with("VISTRELS LEAGUE 1\nleague VTL\nseason 3\nkind scores\n"));
  EXPECT_NE(bytes.find("\nrecords 2\nALPHA 1234 2026-12-20 JOHN SMITH\n"), std::string::npos);
  // The checksum line is 72 bytes long: 7 for "sha256 ", 64 hexadecimal digits and the line end.
  EXPECT_EQ(bytes.substr(bytes.size() - 72), "sha256 " + Sha256Hex(BodyOf(bytes)) + "\n");
}

// A board without players still has a valid file, and a whole export may need to say just that.
TEST(LeagueFileTest, AnEmptyRecordListIsAFile) {
  LeagueFile file = SampleScores();
  file.records.clear();
  EXPECT_TRUE(std::holds_alternative<LeagueFile>(ParseLeagueFile(SerializeLeagueFile(file))));
}

struct RejectionCase {
  const char* what;
  std::string bytes;
  LeagueRejection expected;
};

std::vector<RejectionCase> RejectionCases() {
  const std::string good = SerializeLeagueFile(SampleScores());
  const std::string body = BodyOf(good);
  std::string flipped = good;
  // Turns 1234 into 9234, which is still a valid score, so nothing but the checksum can reveal the
  // change.
  flipped[good.find("1234")] = '9';
  // The expected reasons show the order of the checks. Cut files lack a complete checksum line and
  // count as truncated. A record added under the old checksum also makes the count wrong, yet it
  // is reported as a bad checksum, so that check comes before the content. The malformed cases are
  // therefore resealed. Their values lie just outside the rules: 4294967296 is 2 to the 32nd, the
  // alphabet is one byte over the 25 of a name, and ALPHABETA is one letter over the 8 of a tag.
  return {
      {"empty", "", LeagueRejection::kTruncated},
      {"cut in the heading", good.substr(0, 9), LeagueRejection::kTruncated},
      {"cut after the heading", good.substr(0, 17), LeagueRejection::kTruncated},
      {"cut inside a record", good.substr(0, good.find("JOHN")), LeagueRejection::kTruncated},
      {"cut after a record line", good.substr(0, good.find("ALPHA -5")),
       LeagueRejection::kTruncated},
      {"cut inside the checksum", good.substr(0, good.size() - 10), LeagueRejection::kTruncated},
      {"without the last line end", good.substr(0, good.size() - 1), LeagueRejection::kTruncated},
      {"some other file", "PK\x03\x04 zip bytes\n", LeagueRejection::kNotLeagueFile},
      {"a later version", Resealed(Replaced(body, "LEAGUE 1", "LEAGUE 2")),
       LeagueRejection::kUnsupportedVersion},
      {"a byte changed", flipped, LeagueRejection::kBadChecksum},
      {"a record added, checksum kept", Replaced(good, "sha256", "ALPHA 1 2026-12-21 X\nsha256"),
       LeagueRejection::kBadChecksum},
      {"no league", Resealed(Replaced(body, "league VTL\n", "")), LeagueRejection::kMalformed},
      {"a league ID in lower case", Resealed(Replaced(body, "league VTL", "league vtl")),
       LeagueRejection::kMalformed},
      {"season 0", Resealed(Replaced(body, "season 3", "season 0")), LeagueRejection::kMalformed},
      {"an unknown kind", Resealed(Replaced(body, "kind scores", "kind bonus")),
       LeagueRejection::kMalformed},
      {"a bad origin", Resealed(Replaced(body, "origin 2:250/2", "origin x")),
       LeagueRejection::kMalformed},
      {"a tag too long", Resealed(Replaced(body, "tag ALPHA", "tag ALPHABETA")),
       LeagueRejection::kMalformed},
      {"sequence 0", Resealed(Replaced(body, "sequence 17", "sequence 0")),
       LeagueRejection::kMalformed},
      {"whole neither yes nor no", Resealed(Replaced(body, "whole no", "whole maybe")),
       LeagueRejection::kMalformed},
      {"more records counted", Resealed(Replaced(body, "records 2", "records 3")),
       LeagueRejection::kMalformed},
      {"fewer records counted", Resealed(Replaced(body, "records 2", "records 1")),
       LeagueRejection::kMalformed},
      {"points beyond 32 bits", Resealed(Replaced(body, "1234", "4294967296")),
       LeagueRejection::kMalformed},
      {"a bad date", Resealed(Replaced(body, "2026-12-20", "2026-13-20")),
       LeagueRejection::kMalformed},
      {"a name of 26 bytes", Resealed(Replaced(body, "JOHN SMITH", "ABCDEFGHIJKLMNOPQRSTUVWXYZ")),
       LeagueRejection::kMalformed},
      {"a control byte in a name", Resealed(Replaced(body, "JOHN SMITH", "JOHN\x1b[2J")),
       LeagueRejection::kMalformed},
      {"another board's record in a board's scores",
       Resealed(Replaced(body, "ALPHA 1234", "BETA 1234")), LeagueRejection::kMalformed},
      {"an unknown line", Resealed(Replaced(body, "whole no\n", "whole no\nbonus 5\n")),
       LeagueRejection::kMalformed},
  };
}

TEST(LeagueFileTest, EveryFaultIsRefusedWhole) {
  for (const RejectionCase& entry : RejectionCases()) {
    LeagueParse parsed = ParseLeagueFile(entry.bytes);
    ASSERT_TRUE(std::holds_alternative<LeagueParseFailure>(parsed)) << entry.what;
    const LeagueParseFailure& failure = std::get<LeagueParseFailure>(parsed);
    // Comparing the exact reason matters, because a case refused for another fault would not test
    // its own rule.
    EXPECT_EQ(failure.rejection, entry.expected) << entry.what << ": " << failure.detail;
    EXPECT_FALSE(RejectionText(failure.rejection).empty());
  }
}

TEST(LeagueFileTest, FileNamesCarryTheTagAndSequence) {
  EXPECT_EQ(LeagueFileName("ALPHA", 17), "ALPHA-00000017.vlg");
  // The number is padded to eight digits but not cut to them, so larger sequences still give
  // distinct names.
  EXPECT_EQ(LeagueFileName("B", 123456789), "B-123456789.vlg");
}

TEST(LeagueFileTest, TagsLeagueIdsAndNames) {
  EXPECT_TRUE(ValidBoardTag("A1"));
  EXPECT_FALSE(ValidBoardTag(""));
  EXPECT_FALSE(ValidBoardTag("alpha"));
  EXPECT_FALSE(ValidBoardTag("NINECHARS"));
  EXPECT_TRUE(ValidLeagueId("618-NET"));
  EXPECT_FALSE(ValidLeagueId("A B"));
  EXPECT_TRUE(ValidPlayerName("O'Brien, Pat"));
  // The score file pads names with spaces, so a space at the end of a name could not be told from
  // padding.
  EXPECT_FALSE(ValidPlayerName(" LEADING"));
  EXPECT_FALSE(ValidPlayerName("TRAILING "));
}

}  // namespace
}  // namespace vistrels
