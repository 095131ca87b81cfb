// The export's choice of players and its state; addresses, the outbound's
// names and the configuration's checks.
#include "export_state.h"

#include <gtest/gtest.h>

#include "ftn_address.h"
#include "league_config.h"

namespace vistrels {
namespace {

// Covers what a member board needs to send its scores: building an export from the score records
// and the state of the last one, storing that state as text, and reading the addresses and
// configuration that say where files go. Each BuildExport call returns a file and a new state, and
// the next call needs that state to tell which scores changed. The text formats are tested by
// writing a value, parsing it back and comparing, and then by feeding the parsers faulty input.
LeagueConfig Member() {
  LeagueConfig config;
  config.league = "VTL";
  config.address = {2, 250, 2, 0};
  config.tag = "ALPHA";
  config.hub = {2, 250, 1, 0};
  return config;
}

ScoreRecord Score(const std::string& name, int32_t score) {
  return {ScoreNameField(name), score, 0};
}

TEST(ExportTest, TheFirstExportIsWholeThenOnlyChangesFollow) {
  std::vector<ScoreRecord> scores = {Score("JOHN SMITH", 300), Score("ANN LEE", 10)};
  // The empty state means nothing was sent before, so the file is whole even though the last
  // argument does not ask for it. The 0 is the highest sequence the hub is known to have applied.
  ExportBuild first = BuildExport(Member(), 1, {}, 0, scores, "2026-12-20", false);
  EXPECT_TRUE(first.file.whole);
  EXPECT_EQ(first.file.sequence, 1);
  EXPECT_EQ(first.file.records,
            (std::vector<LeagueRecord>{{"ALPHA", 300, "2026-12-20", "JOHN SMITH"},
                                       {"ALPHA", 10, "2026-12-20", "ANN LEE"}}));
  scores[0].score = 400;
  ExportBuild second = BuildExport(Member(), 1, first.state, 0, scores, "2026-12-21", false);
  EXPECT_FALSE(second.file.whole);
  EXPECT_EQ(second.file.sequence, 2);
  // ANN LEE still has 10 points and is left out, while JOHN SMITH is dated with the day his change
  // was seen.
  EXPECT_EQ(second.file.records,
            (std::vector<LeagueRecord>{{"ALPHA", 400, "2026-12-21", "JOHN SMITH"}}));
  // A whole file on request lists both players again, but with the dates kept in the state. JOHN
  // SMITH stays at 2026-12-21, because an export without a change is no new play.
  ExportBuild whole = BuildExport(Member(), 1, second.state, 0, scores, "2026-12-22", true);
  EXPECT_EQ(whole.file.records,
            (std::vector<LeagueRecord>{{"ALPHA", 400, "2026-12-21", "JOHN SMITH"},
                                       {"ALPHA", 10, "2026-12-20", "ANN LEE"}}));
}

TEST(ExportTest, TheSequenceNeverFallsBehindWhatTheHubApplied) {
  // The state is empty, as after its loss, but the hub has applied 41. Starting again at 1 would
  // make the hub drop the new files as duplicates.
  ExportBuild build = BuildExport(Member(), 1, {}, 41, {}, "2026-12-20", false);
  EXPECT_EQ(build.file.sequence, 42);
}

TEST(ExportTest, UnfitNamesAndRepeatsAreLeftOut) {
  // The escape in the third name ends at N, which is no hexadecimal digit. A letter from A to F
  // there would become part of the escape.
  std::vector<ScoreRecord> scores = {Score("JOHN SMITH", 1), Score("JOHN SMITH", 2),
                                     Score("BAD\x01NAME", 3), Score("", 4)};
  ExportBuild build = BuildExport(Member(), 1, {}, 0, scores, "2026-12-20", false);
  ASSERT_EQ(build.file.records.size(), 1u);
  // The first of two equal names wins, even though the second has more points.
  EXPECT_EQ(build.file.records[0].points, 1);
  // Counts the name with the control byte and the empty one; the repeated name is valid and is not
  // counted here.
  EXPECT_EQ(build.unfit_names, 2u);
}

TEST(ExportTest, TheStateReadsBackAsWritten) {
  ExportState state;
  state.sequence = 12;
  state.whole_next = false;
  // Names with several spaces and negative points are the values a format split at spaces could
  // easily lose.
  state.sent = {{"JOHN SMITH", {300, "2026-12-20"}}, {"A B C", {-1, "2026-01-02"}}};
  std::optional<ExportState> read = ParseExportState(FormatExportState(state));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sequence, 12);
  EXPECT_FALSE(read->whole_next);
  EXPECT_EQ(read->sent.at("A B C").points, -1);
  EXPECT_EQ(read->sent.at("JOHN SMITH").last_play, "2026-12-20");
  EXPECT_FALSE(ParseExportState("VISTRELS LEAGUE EXPORT 1\nsequence x\n"));
  // The heading and both settings are valid here, so it is the cut player line alone that makes
  // the whole state unreadable.
  EXPECT_FALSE(ParseExportState("VISTRELS LEAGUE EXPORT 1\nsequence 1\nwhole-next yes\n5 cut"));
}

TEST(FtnAddressTest, AddressesAndTheirOutboundNames) {
  // An address without a point reads as point 0, and a domain after the @ is dropped.
  EXPECT_EQ(ParseFtnAddress("2:250/1"), (FtnAddress{2, 250, 1, 0}));
  EXPECT_EQ(ParseFtnAddress("2:250/1.7@fidonet"), (FtnAddress{2, 250, 1, 7}));
  for (const char* bad : {"", "250/1", "2:250", "2:250/", "2:x/1", "2:250/1.", "2:250/1.2.3"})
    EXPECT_FALSE(ParseFtnAddress(bad)) << bad;
  EXPECT_EQ(FormatFtnAddress({2, 250, 1, 7}), "2:250/1.7");
  // Net 250 is 00fa in hexadecimal and node 1 is 0001. The zone equals the home zone, so the
  // folder gets no suffix, and the trailing slash is not doubled.
  EXPECT_EQ(OutboundStem("/spool/out/", 2, {2, 250, 1, 0}), "/spool/out/00fa0001");
  // Zone 3 is not the home zone 2, so its number is added to the folder name.
  EXPECT_EQ(OutboundStem("/spool/out", 2, {3, 10, 255, 0}), "/spool/out.003/000a00ff");
  // A point gets a file of its own in a folder named after its node.
  EXPECT_EQ(OutboundStem("/spool/out", 2, {2, 250, 1, 7}), "/spool/out/00fa0001.pnt/00000007");
}

TEST(LeagueConfigTest, AConfigurationReadsBackAsWritten) {
  LeagueConfig hub;
  hub.league = "VTL";
  hub.role = LeagueRole::kHub;
  hub.address = {2, 250, 1, 0};
  hub.tag = "HUB";
  hub.outbound = "/spool/out";
  hub.inbound = "/spool/in";
  hub.inbound_nonsecure = "/spool/unsafe";
  hub.flavour = Flavour::kHold;
  hub.first_season = 4;
  // One member has an empty third field and the other a path, so the written text must keep the
  // two apart. ALPHA's box may lie below the inbound folder, but it may not be that folder.
  hub.members = {{{2, 250, 2, 0}, "ALPHA", "", "/spool/in/alpha"},
                 {{2, 250, 3, 0}, "BETA", "/boxes/beta", "/spool/from-beta"}};
  ConfigRead read = ParseLeagueConfig(FormatLeagueConfig(hub));
  ASSERT_TRUE(read.config) << read.fault;
  EXPECT_EQ(*read.config, hub);
  EXPECT_EQ(FlowExtension(Flavour::kHold), ".hlo");
}

TEST(LeagueConfigTest, FaultsNameTheirLine) {
  const std::string member =
      "league VTL\naddress 2:250/2\ntag ALPHA\nhub 2:250/1\noutbound /o\ninbound /i\n"
      "inbox 2:250/1 /i/hub\n";
  ASSERT_TRUE(ParseLeagueConfig(member).config);
  struct Case {
    std::string text, fault;
  };
  // A fault in one line is reported with its number, while something absent or a clash of folders
  // shows only when the whole text is read and has no number. The inbox /i/ counts as the inbound
  // /i, so a trailing slash makes no difference. When two members share a box, the second one is
  // named.
  for (const Case& entry : std::vector<Case>{
           {member + "flavour fast\n", "line 8: the flavour is normal, crash, hold or direct"},
           {member + "colour red\n", "line 8: unknown key colour"},
           {member + "inbox 2:250/3 /i/other\n", "line 8: an inbox is for the hub's address"},
           {member + "inbox 2:250/1\n", "line 8: inbox ADDRESS DIR"},
           {"tag alpha\n", "line 1: a tag is 1 to 8 upper-case letters or digits"},
           {"league VTL\naddress 2:250/2\ntag ALPHA\noutbound /o\ninbound /i\n", "no hub"},
           {"league VTL\naddress 2:250/2\ntag ALPHA\nhub 2:250/1\ninbound /i\n", "no outbound"},
           {"league VTL\naddress 2:250/2\ntag ALPHA\nhub 2:250/1\noutbound /o\ninbound /i\n",
            "no inbox for 2:250/1"},
           {"league VTL\naddress 2:250/2\ntag ALPHA\nhub 2:250/1\noutbound /o\ninbound /i\n"
            "inbox 2:250/1 /i/\n",
            "the inbox of 2:250/1 is an inbound or another link's box, not a folder of its own"},
           {"league VTL\nrole hub\naddress 2:250/1\ntag HUB\noutbound /o\ninbound /i\n"
            "member 2:250/2 ALPHA\nmember 2:250/3 BETA\ninbox 2:250/2 /i/a\ninbox 2:250/3 /i/a\n",
            "the inbox of 2:250/3 is an inbound or another link's box, not a folder of its own"},
           {"league VTL\nrole hub\naddress 2:250/1\ntag HUB\noutbound /o\ninbound /i\n"
            "member 2:250/2 ALPHA\ninbox 2:250/9 /i/a\n",
            "line 8: an inbox is for a member's address"},
       }) {
    ConfigRead read = ParseLeagueConfig(entry.text);
    EXPECT_FALSE(read.config);
    EXPECT_EQ(read.fault, entry.fault);
  }
}

}  // namespace
}  // namespace vistrels
