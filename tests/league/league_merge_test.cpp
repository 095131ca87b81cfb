// The toss's merge: the hub's rules for members' scores, a member's for the
// hub's standings, each file applied once.
#include "league_merge.h"

#include <gtest/gtest.h>

namespace vistrels {
namespace {

// Tests TossInto, which applies a batch of arrived files to the standings and returns a note on
// each. Scores() builds a member's file, Arriving() wraps it as if it lay in the box of its
// origin, and the test then compares the outcomes with the changed standings. The standings are
// passed by reference and carry the state from one toss to the next: players, sequences seen and
// whole exports wanted. Hub and member follow different rules, chosen by the configuration, and
// the two configurations here describe the two ends of one link.
LeagueConfig HubConfig() {
  LeagueConfig config;
  config.league = "VTL";
  config.role = LeagueRole::kHub;
  config.address = {2, 250, 1, 0};
  config.tag = "HUB";
  config.members = {{{2, 250, 2, 0}, "ALPHA", "", ""}, {{2, 250, 3, 0}, "BETA", "", ""}};
  return config;
}

// The address and tag are those of the hub's ALPHA member, and the hub address is the one in
// HubConfig. They have to agree, or files built for one side would be refused by the other. The
// role is left at its default, which is a member.
LeagueConfig MemberConfig() {
  LeagueConfig config;
  config.league = "VTL";
  config.address = {2, 250, 2, 0};
  config.tag = "ALPHA";
  config.hub = {2, 250, 1, 0};
  return config;
}

// The origin is derived from the tag: ALPHA gives 2:250/2 and every other tag 2:250/3, so a
// further board would need its own address here. Season 1 is the default because new Standings
// accept files of that season.
LeagueFile Scores(const std::string& tag, int64_t sequence, std::vector<LeagueRecord> records,
                  bool whole = false, int64_t season = 1) {
  LeagueFile file;
  file.league = "VTL";
  file.season = season;
  file.origin = tag == "ALPHA" ? "2:250/2" : "2:250/3";
  file.tag = tag;
  file.sequence = sequence;
  file.whole = whole;
  file.records = std::move(records);
  return file;
}

// A file as its origin's own session leaves it: in that link's box.
Arrival Arriving(const LeagueFile& file, const std::string& name = "") {
  // The file travels as serialized text, so each toss also runs the parser. The last field is the
  // link whose box held the file; it equals the origin unless a test changes it.
  return {name.empty() ? LeagueFileName(file.tag, file.sequence) : name, SerializeLeagueFile(file),
          "/in/" + file.origin, file.origin};
}

// Reduces the standings to board, name and points, so that tests can compare them without dates or
// the internal player keys.
std::map<std::string, int32_t> Points(const Standings& standings) {
  std::map<std::string, int32_t> points;
  for (const auto& [key, record] : standings.players)
    points[record.board + ":" + record.name] = record.points;
  return points;
}

// Keeps just the outcomes, in the order of the notes, for tests where the reasons do not matter.
std::vector<Outcome> Outcomes(const TossResult& result) {
  std::vector<Outcome> outcomes;
  for (const TossNote& note : result.notes) outcomes.push_back(note.outcome);
  return outcomes;
}

TEST(LeagueMergeTest, TheHubKeepsOnePlayerPerBoardAndName) {
  Standings standings;
  TossResult result =
      TossInto(standings, HubConfig(),
               {Arriving(Scores("ALPHA", 1, {{"ALPHA", 300, "2026-12-20", "JOHN SMITH"}}, true)),
                Arriving(Scores("BETA", 1, {{"BETA", 150, "2026-12-20", "JOHN SMITH"}}, true))});
  EXPECT_TRUE(result.changed);
  EXPECT_EQ(Outcomes(result), (std::vector<Outcome>{Outcome::kApplied, Outcome::kApplied}));
  EXPECT_EQ(Points(standings),
            (std::map<std::string, int32_t>{{"ALPHA:JOHN SMITH", 300}, {"BETA:JOHN SMITH", 150}}));
  // Two files were applied, but the hub's own sequence rises once for the whole toss.
  EXPECT_EQ(standings.sequence, 1);
  EXPECT_EQ(standings.seen, (std::map<std::string, int64_t>{{"2:250/2", 1}, {"2:250/3", 1}}));
}

TEST(LeagueMergeTest, FilesOfOneOriginApplyInSequenceWhateverTheirOrder) {
  Standings standings;
  // File 2 is handed over before file 1. Applied in that order, file 1 would count as a duplicate
  // and ANN LEE would be lost. Sorted by sequence, the whole file sets 300 and 10, and then the
  // change raises JOHN SMITH to 500.
  TossInto(standings, HubConfig(),
           {Arriving(Scores("ALPHA", 2, {{"ALPHA", 500, "2026-12-21", "JOHN SMITH"}})),
            Arriving(Scores("ALPHA", 1,
                            {{"ALPHA", 300, "2026-12-20", "JOHN SMITH"},
                             {"ALPHA", 10, "2026-12-20", "ANN LEE"}},
                            true))});
  EXPECT_EQ(Points(standings),
            (std::map<std::string, int32_t>{{"ALPHA:ANN LEE", 10}, {"ALPHA:JOHN SMITH", 500}}));
}

TEST(LeagueMergeTest, ADuplicateChangesNothing) {
  Standings standings;
  LeagueFile first = Scores("ALPHA", 1, {{"ALPHA", 300, "2026-12-20", "JOHN SMITH"}}, true);
  TossInto(standings, HubConfig(), {Arriving(first)});
  // Neither the new points nor the new file name below matters: a file is recognised by its origin
  // and sequence alone.
  first.records[0].points = 999;  // the same number again, whatever it holds
  TossResult again = TossInto(standings, HubConfig(), {Arriving(first, "again.vlg")});
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(Outcomes(again), std::vector<Outcome>{Outcome::kDuplicate});
  EXPECT_EQ(Points(standings)["ALPHA:JOHN SMITH"], 300);
  // The hub's sequence stays where it was, since a duplicate gives the members nothing new.
  EXPECT_EQ(standings.sequence, 1);
}

TEST(LeagueMergeTest, AGapIsToldAndAWholeExportAskedFor) {
  Standings standings;
  TossInto(standings, HubConfig(), {Arriving(Scores("ALPHA", 1, {}, true))});
  // After file 1 comes file 4. Its record is applied all the same, but changes from 2 and 3 may be
  // lost, so the origin is marked as wanted until a whole file arrives.
  TossResult result = TossInto(standings, HubConfig(),
                               {Arriving(Scores("ALPHA", 4, {{"ALPHA", 7, "2026-12-21", "X"}}))});
  ASSERT_EQ(Outcomes(result), std::vector<Outcome>{Outcome::kApplied});
  EXPECT_EQ(result.notes[0].reason, "files 2 to 3 from 2:250/2 never came");
  EXPECT_TRUE(standings.wanted.contains("2:250/2"));
  // Even an empty whole file clears the mark, because it states the complete list of the board's
  // players.
  TossInto(standings, HubConfig(), {Arriving(Scores("ALPHA", 5, {}, true))});
  EXPECT_FALSE(standings.wanted.contains("2:250/2"));
}

TEST(LeagueMergeTest, AWholeExportReplacesTheBoardsPlayers) {
  Standings standings;
  // ALPHA's second file is whole and does not name GONE, so that player is removed. The
  // replacement stops at the board's own players, and BETA's stay.
  TossInto(standings, HubConfig(),
           {Arriving(Scores("ALPHA", 1, {{"ALPHA", 1, "2026-12-20", "GONE"}}, true)),
            Arriving(Scores("BETA", 1, {{"BETA", 2, "2026-12-20", "STAYS"}}, true)),
            Arriving(Scores("ALPHA", 2, {{"ALPHA", 3, "2026-12-21", "NEW"}}, true))});
  EXPECT_EQ(Points(standings),
            (std::map<std::string, int32_t>{{"ALPHA:NEW", 3}, {"BETA:STAYS", 2}}));
}

TEST(LeagueMergeTest, RefusedFilesAreSetAsideAndOlderSeasonsDropped) {
  Standings standings;
  // The hub is in season 2, so files of season 2 are current, season 3 has not begun and season 1
  // is over. The faulty files below carry season 2, so that their season is not the reason for
  // refusal.
  standings.season = 2;
  LeagueFile foreign = Scores("ALPHA", 1, {}, true, 2);
  foreign.league = "OTHER";
  LeagueFile impostor = Scores("ALPHA", 1, {}, true, 2);
  impostor.origin = "2:250/9";
  LeagueFile wrong_tag = Scores("BETA", 1, {}, true, 2);
  // The address is ALPHA's and the tag BETA's. Both exist in the league, but they must belong to
  // the same member.
  wrong_tag.origin = "2:250/2";
  LeagueFile standings_file = Scores("ALPHA", 1, {}, true, 2);
  // Only the hub issues standings, so a file of this kind is refused even from a known member.
  standings_file.kind = LeagueKind::kStandings;
  std::string truncated = SerializeLeagueFile(Scores("ALPHA", 1, {}, true, 2));
  truncated.resize(truncated.size() / 2);
  TossResult result = TossInto(
      standings, HubConfig(),
      {{"cut.vlg", truncated, "", ""},
       Arriving(foreign, "foreign.vlg"),
       Arriving(impostor, "impostor.vlg"),
       Arriving(wrong_tag, "tag.vlg"),
       Arriving(standings_file, "kind.vlg"),
       Arriving(Scores("BETA", 1, {}, true, 3), "future.vlg"),
       Arriving(Scores("BETA", 1, {{"BETA", 5, "2026-01-01", "OLD"}}, true, 1), "old.vlg")});
  std::map<std::string, std::pair<Outcome, std::string>> by_file;
  for (const TossNote& note : result.notes) by_file[note.file] = {note.outcome, note.reason};
  EXPECT_EQ(by_file["cut.vlg"].first, Outcome::kSetAside);
  // With start position 0, rfind looks only at the beginning, so this tests for a prefix and
  // leaves the detail after it open.
  EXPECT_EQ(by_file["cut.vlg"].second.rfind("truncated", 0), 0u);
  EXPECT_EQ(by_file["foreign.vlg"].second, "from another league (OTHER)");
  for (const char* unknown : {"impostor.vlg", "tag.vlg", "kind.vlg"}) {
    EXPECT_EQ(by_file[unknown].first, Outcome::kSetAside) << unknown;
    EXPECT_EQ(by_file[unknown].second.rfind("from a board this league does not know", 0), 0u)
        << unknown;
  }
  EXPECT_EQ(by_file["future.vlg"].second, "from a season the hub has not begun (3)");
  // An older season has an outcome of its own, because a late file is nothing wrong, while the
  // other files are set aside with a reason.
  EXPECT_EQ(by_file["old.vlg"].first, Outcome::kOlderSeason);
  EXPECT_FALSE(result.changed);
  EXPECT_TRUE(standings.players.empty());
  EXPECT_EQ(standings.sequence, 0);
}

TEST(LeagueMergeTest, AFileCountsOnlyFromTheBoxOfTheLinkItsOriginNames) {
  Standings hub;
  hub.sequence = 3;
  TossInto(hub, HubConfig(), {Arriving(Scores("BETA", 1, {{"BETA", 10, "2026-12-20", "B"}}))});
  LeagueFile standings_file = StandingsFile(hub, HubConfig());
  // Has the next sequence after the BETA file already applied, so it is neither a duplicate nor
  // after a gap, and the link alone decides what happens to it.
  LeagueFile forged = Scores("BETA", 2, {{"BETA", 9999, "2026-12-21", "CHEAT"}});
  struct Case {
    const char* what;
    bool at_hub;
    LeagueFile file;
    std::string link;  // the box it lay in; empty: the plain secure inbound
    Outcome outcome;
    std::string reason;
  };
  const std::string outside =
      "not in a link's inbound box, so no session of that board is known to have sent it";
  // The three hub cases use the same file and differ only in the link. It is accepted from
  // 2:250/3, its origin, and refused from 2:250/2 or without a link. The two member cases do the
  // same with the hub's standings.
  for (const Case& entry : std::vector<Case>{
           {"a member's own file", true, forged, "2:250/3", Outcome::kApplied, ""},
           {"a file of BETA's sent by ALPHA", true, forged, "2:250/2", Outcome::kSetAside,
            "sent by another board than its origin (origin 2:250/3, carried by 2:250/2)"},
           {"a member's file in the plain inbound", true, forged, "", Outcome::kSetAside,
            outside + " (origin 2:250/3)"},
           {"the hub's standings", false, standings_file, "2:250/1", Outcome::kApplied, ""},
           {"standings in the plain inbound", false, standings_file, "", Outcome::kSetAside,
            outside + " (origin 2:250/1)"},
       }) {
    // Each case works on a fresh copy, as an applied file would turn the following ones into
    // duplicates.
    Standings standings = entry.at_hub ? hub : Standings{};
    Standings before = standings;
    Arrival arrival = Arriving(entry.file, "X.vlg");
    // Replaces the link that Arriving took from the origin. The folder still names the origin, so
    // the result shows that the link counts and not the path.
    arrival.link = entry.link;
    TossResult result = TossInto(standings, entry.at_hub ? HubConfig() : MemberConfig(), {arrival});
    ASSERT_EQ(result.notes.size(), 1u) << entry.what;
    EXPECT_EQ(result.notes[0].outcome, entry.outcome) << entry.what;
    EXPECT_EQ(result.notes[0].folder, arrival.folder) << entry.what;
    if (entry.outcome == Outcome::kSetAside) {
      EXPECT_EQ(result.notes[0].reason, entry.reason) << entry.what;
      EXPECT_FALSE(result.changed) << entry.what;
      EXPECT_EQ(Points(standings), Points(before)) << entry.what;
      EXPECT_EQ(standings.sequence, before.sequence) << entry.what;
    } else {
      EXPECT_TRUE(result.changed) << entry.what;
    }
  }
}

TEST(LeagueMergeTest, AMemberTakesTheHubsStandingsWhole) {
  Standings hub;
  // BETA's first file has number 3 and is not whole, so the hub's standings also carry a request
  // for a whole export from BETA.
  TossInto(hub, HubConfig(),
           {Arriving(Scores("ALPHA", 1, {{"ALPHA", 300, "2026-12-20", "JOHN SMITH"}}, true)),
            Arriving(Scores("BETA", 3, {{"BETA", 150, "2026-12-20", "MARY JONES"}}, false))});
  LeagueFile sent = StandingsFile(hub, HubConfig());
  Standings member;
  // A player the hub does not know. It must disappear, since standings replace the member's list
  // and are not merged into it.
  member.players["stale"] = {"ALPHA", 1, "2026-01-01", "STALE"};
  TossResult result = TossInto(member, MemberConfig(), {Arriving(sent, "HUB-1.vlg")});
  EXPECT_EQ(Outcomes(result), std::vector<Outcome>{Outcome::kApplied});
  EXPECT_EQ(Points(member), Points(hub));
  // The member records the hub's sequence under the hub's address, which is how it recognises the
  // copy tossed next.
  EXPECT_EQ(member.seen["2:250/1"], 1);
  EXPECT_FALSE(result.whole_asked);  // BETA's gap asks BETA, not this board
  TossResult again = TossInto(member, MemberConfig(), {Arriving(sent, "HUB-1 copy.vlg")});
  EXPECT_EQ(Outcomes(again), std::vector<Outcome>{Outcome::kDuplicate});
  LeagueFile from_member = Scores("BETA", 1, {}, true);
  // A member takes files from its hub only, so another board's scores are set aside even from that
  // board's own box.
  EXPECT_EQ(Outcomes(TossInto(member, MemberConfig(), {Arriving(from_member)})),
            std::vector<Outcome>{Outcome::kSetAside});
}

TEST(LeagueMergeTest, AMemberAskedForAWholeExportHearsIt) {
  Standings hub;
  // The standings file takes its number from this field, and a file with sequence 0 would be
  // refused as malformed.
  hub.sequence = 4;
  // The member's own address is in the list, and this is what makes the toss report that a whole
  // export is wanted.
  hub.wanted = {"2:250/2"};
  Standings member;
  TossResult result = TossInto(member, MemberConfig(), {Arriving(StandingsFile(hub, HubConfig()))});
  EXPECT_TRUE(result.whole_asked);
}

TEST(LeagueMergeTest, ANewSeasonFromTheHubReplacesTheOld) {
  Standings hub;
  hub.season = 2;
  hub.sequence = 9;
  Standings member;
  member.players["x"] = {"ALPHA", 1, "2026-01-01", "LAST SEASON"};
  TossResult result = TossInto(member, MemberConfig(), {Arriving(StandingsFile(hub, HubConfig()))});
  EXPECT_EQ(member.season, 2);
  // The hub's wanted list is empty here, so the request comes from the change of season alone.
  EXPECT_TRUE(result.whole_asked) << "the board's players go to the new season whole";
  EXPECT_TRUE(member.players.empty());
}

TEST(LeagueMergeTest, RankingIsPointsThenTheLaterPlay) {
  Standings standings;
  for (const LeagueRecord& record :
       {LeagueRecord{"A", 5, "2026-12-01", "EARLY"}, LeagueRecord{"B", 9, "2026-11-01", "TOP"},
        LeagueRecord{"A", 5, "2026-12-09", "LATE"}, LeagueRecord{"C", 1, "2026-12-01", "LOW"}})
    standings.players[PlayerKey(record)] = record;
  // TOP has the oldest play but the most points and comes first. LATE and EARLY are equal at 5
  // points, and the later date wins although EARLY was given first. The limit of 3 leaves out LOW.
  std::vector<LeagueRecord> best = Ranked(standings, 3);
  ASSERT_EQ(best.size(), 3u);
  EXPECT_EQ(best[0].name, "TOP");
  EXPECT_EQ(best[1].name, "LATE");
  EXPECT_EQ(best[2].name, "EARLY");
}

}  // namespace
}  // namespace vistrels
