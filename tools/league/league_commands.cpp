// export, toss, standings and new-season: the league's files loaded under
// league.cfg's lock, the rules of league_merge / export_state applied, the
// results written crash-safe and handed to the mailer.
#include "league_commands.h"

#include <filesystem>
#include <iostream>

#include "bulletin/league_names.h"
#include "files/file_lock.h"
#include "files/file_rewrite.h"
#include "files/files.h"
#include "game/score_file.h"
#include "league_bulletin.h"
#include "league_store.h"
#include "outbound_queue.h"
#include "platform/real_clock.h"

namespace vistrels {
namespace {

namespace fs = std::filesystem;

// Runs a command body with the configuration loaded and the league's lock
// held; every failure becomes its exit status and a line on stderr.
template <typename Body>
int WithLeague(const char* command, const Body& body) {
  // A configuration fault goes to stderr alone and ends the command before the lock is taken or
  // the body runs.
  ConfigRead read = LoadLeagueConfig();
  if (!read.config) {
    std::cerr << "vistrels-league: " << read.fault << "\n";
    return kExitConfiguration;
  }
  try {
    // Held until the body has returned, so two commands cannot change the league's files at once.
    // On an exception it is released before the handler below writes its log line.
    FileLock lock(kLeagueConfigName);
    return body(*read.config);
  } catch (const DamagedStateFile& failure) {
    LogLeague(std::string(command) + ": " + failure.what() + "; nothing done");
    return kExitGameFiles;
  } catch (const OutboundBusy& failure) {
    LogLeague(std::string(command) + ": " + failure.what() + "; try again later");
    return kExitBusy;
  } catch (const RuntimeError& failure) {
    LogLeague(std::string(command) + ": " + failure.failure.file +
              ": cannot be read or written (error " +
              std::to_string(LoggedNumber(failure.failure.number)) + ")");
    return kExitFailure;
  } catch (const std::exception& failure) {
    // Takes every standard exception not named above, so it has to stay the last handler; placed
    // earlier it would hide the more exact exit statuses.
    LogLeague(std::string(command) + ": " + failure.what());
    return kExitFailure;
  }
}

MailerRoute RouteToHub(const LeagueConfig& config) {
  // Both routes carry this board's own zone, not the receiver's. The file box is the hub's here
  // and the member's in RouteToMember.
  return {config.outbound, config.address.zone, config.hub, config.flavour, config.file_box};
}

MailerRoute RouteToMember(const LeagueConfig& config, const MemberBoard& member) {
  return {config.outbound, config.address.zone, member.address, config.flavour, member.file_box};
}

// Files a killed run made but did not hand over go now (the queue skips
// what the flow file lists already).
void QueueLeftovers(const std::string& folder, const MailerRoute& route) {
  for (const std::string& name : LeagueFilesIn(folder))
    QueueForMailer((fs::path(folder) / name).string(), route);
}

std::string MemberFolder(const MemberBoard& member) {
  // One folder for each tag, so that withdrawing or queueing one board's files leaves the other
  // boards' files alone.
  return InGameDirectory(std::string(kOutFolder) + "/" + member.tag);
}

void QueueStandingsForMembers(const LeagueConfig& config, const Standings& standings,
                              const std::string& bytes) {
  for (const MemberBoard& member : config.members) {
    std::string folder = MemberFolder(member);
    fs::create_directories(folder);
    // The name depends on this board's tag and the sequence alone, so all members get the same
    // name and bytes, and a repeated run rewrites the file instead of adding another.
    std::string name = LeagueFileName(config.tag, standings.sequence);
    RewriteFile(folder + "/" + name, bytes);
    // Standings carry everything: older ones the board has not fetched go.
    WithdrawSuperseded(folder, name, RouteToMember(config, member));
    QueueLeftovers(folder, RouteToMember(config, member));
  }
  // Written only after every member has been served. If the loop stops halfway, for instance on a
  // busy outbound, the old mark stays and the next toss queues these standings for all of them
  // again.
  SaveQueuedMark(standings.sequence);
  LogLeague("toss: standings " + std::to_string(standings.sequence) + " queued for " +
            std::to_string(config.members.size()) + " boards");
}

std::vector<ScoreRecord> BoardScores() {
  // The score file has a lock of its own, held just for this read and released on return, before
  // the export writes anything.
  FileLock lock(kScoreFileName);
  std::optional<std::string> bytes = ReadFileBytes(kScoreFileName);
  // No score file is the same as no scores: the export still goes out, with no records.
  return bytes ? ParseScoreFile(*bytes) : std::vector<ScoreRecord>{};
}

void ReportNonsecure(const LeagueConfig& config) {
  // If both settings name the same folder, its files are going to be applied, and a report that
  // they were not would be wrong.
  if (config.inbound_nonsecure.empty() || config.inbound_nonsecure == config.inbound) return;
  for (const std::string& name : LeagueFilesIn(config.inbound_nonsecure))
    LogLeague("toss: " + name + ": in the non-secure inbound " + config.inbound_nonsecure +
              ", not applied (only files from a password-protected session are)");
}

void LogNote(const TossNote& note) {
  switch (note.outcome) {
    case Outcome::kApplied:
      // A gap does not stop a file from being applied; it is only added to the log line.
      LogLeague("toss: " + note.file + ": applied" +
                (note.reason.empty() ? "" : "; gap: " + note.reason));
      break;
    case Outcome::kDuplicate: LogLeague("toss: " + note.file + ": skipped: " + note.reason); break;
    case Outcome::kOlderSeason:
      LogLeague("toss: " + note.file + ": dropped: " + note.reason);
      break;
    case Outcome::kSetAside: break;  // SetAside logs it
  }
}

// Every link's box, each file tied to its link, then the plain secure
// inbound, whose files no session vouches for.
std::vector<Arrival> SecureArrivals(const LeagueConfig& config) {
  std::vector<Arrival> arrivals;
  for (const LinkBox& box : LinkBoxes(config))
    for (Arrival& arrival : ReadArrivals(box.folder, LeagueFilesIn(box.folder))) {
      // Only files from a link's box get that link's address here. Those from the plain inbound
      // below are passed on without one being set.
      arrival.link = box.address;
      arrivals.push_back(std::move(arrival));
    }
  for (Arrival& arrival : ReadArrivals(config.inbound, LeagueFilesIn(config.inbound)))
    arrivals.push_back(std::move(arrival));
  return arrivals;
}

int Toss(const LeagueConfig& config) {
  Standings standings = LoadStandings(config);
  ReportNonsecure(config);
  // The merge changes only the standings in memory. Everything that touches the disk follows from
  // its notes and flags.
  TossResult result = TossInto(standings, config, SecureArrivals(config));
  bool set_aside = false;
  for (const TossNote& note : result.notes) {
    if (note.outcome != Outcome::kSetAside) continue;
    // Moved out before the accepted files are dealt with; the two loops over the notes divide them
    // by outcome, so each file is handled once.
    SetAside(note.folder, note.file, note.reason);
    set_aside = true;
  }
  std::string saved;
  if (result.changed) {
    // The bulletins come before the save: if they fail, the standings on disk are still the old
    // ones and the arrived files are still there, so the next toss does the whole work again.
    WriteLeagueBulletins(config.league, RealClock(), standings);
    saved = SaveStandings(standings, config);
  }
  for (const TossNote& note : result.notes) {
    if (note.outcome == Outcome::kSetAside) continue;
    LogNote(note);
    // Removed only once the standings are saved. A run killed before this point leaves the file to
    // be read again, while removing it first could lose its results.
    RemoveFile((fs::path(note.folder) / note.file).string());
  }
  if (result.whole_asked) {
    ExportState state = LoadExportState();
    // Only the flag changes; the sequence and the sent points stay. BuildExport reads the flag at
    // the next export and clears it in the state it returns.
    state.whole_next = true;
    SaveExportState(state);
    LogLeague("toss: the hub asks for a whole export; the next export is whole");
  }
  // Compared with the mark and not with result.changed, so standings saved by a run that died
  // before queueing still go out. With standings 12 and mark 11 they are queued; with mark 12
  // nothing is.
  if (config.role == LeagueRole::kHub && standings.sequence > LoadQueuedMark()) {
    // Nothing was saved in this run when only the queueing was left over, so the bytes are made
    // from the loaded standings.
    if (saved.empty()) saved = SerializeLeagueFile(StandingsFile(standings, config));
    QueueStandingsForMembers(config, standings, saved);
  }
  // One file set aside is enough for this status, even if others were applied and the standings
  // went out.
  return set_aside ? kExitInputFile : kExitOk;
}

int Export(const LeagueConfig& config, bool whole) {
  if (config.role != LeagueRole::kMember) {
    std::cerr << "vistrels-league: export is a member board's; the hub tosses\n";
    return kExitUsage;
  }
  Standings standings = LoadStandings(config);
  ExportState state = LoadExportState();
  std::string folder = InGameDirectory(kOutFolder);
  fs::create_directories(folder);
  // Done before a new file is made, so that an earlier export still waiting in the folder is
  // queued ahead of this one.
  QueueLeftovers(folder, RouteToHub(config));
  std::string own = FormatFtnAddress(config.address);
  // The sequence the standings list for this board's address. BuildExport starts above it even if
  // the local state is behind; contains is asked first because operator[] would insert an entry.
  int64_t hub_seen = standings.seen.contains(own) ? standings.seen[own] : 0;
  ExportBuild build =
      BuildExport(config, standings.season, state, hub_seen, BoardScores(), TodayUtc(), whole);
  std::string file = folder + "/" + LeagueFileName(config.tag, build.file.sequence);
  RewriteFile(file, SerializeLeagueFile(build.file));
  // The state goes first: a kill before the queue leaves the file to the next
  // export, never a sequence number used twice.
  SaveExportState(build.state);
  QueueForMailer(file, RouteToHub(config));
  LogLeague("export: " + fs::path(file).filename().string() + ": " +
            std::to_string(build.file.records.size()) + " players (" +
            (build.file.whole ? "whole" : "changed") + "), season " +
            std::to_string(build.file.season) + ", queued for " + FormatFtnAddress(config.hub));
  if (build.unfit_names > 0)
    LogLeague("export: " + std::to_string(build.unfit_names) +
              " score records with names a league file cannot carry were left out");
  return kExitOk;
}

int NewSeason(const LeagueConfig& config) {
  // Only the hub may count the season on; Export has the opposite check. Both refuse before
  // loading any state.
  if (config.role != LeagueRole::kHub) {
    std::cerr << "vistrels-league: the hub begins a season; a member takes it from the hub\n";
    return kExitUsage;
  }
  Standings standings = LoadStandings(config);
  standings.season += 1;
  // The sequence moves on as well, because Toss compares it with the queued mark: if this run is
  // killed after the save, the next toss sends the new season out.
  standings.sequence += 1;
  // Players and wanted are emptied, but seen is kept, so the boards' sequence numbers run on
  // across seasons.
  standings.players.clear();
  standings.wanted.clear();
  WriteLeagueBulletins(config.league, RealClock(), standings);
  std::string saved = SaveStandings(standings, config);
  LogLeague("new-season: season " + std::to_string(standings.season) + " begun");
  QueueStandingsForMembers(config, standings, saved);
  return kExitOk;
}

}  // namespace

int RunExport(bool whole) {
  return WithLeague("export", [&](const LeagueConfig& config) { return Export(config, whole); });
}

int RunToss() { return WithLeague("toss", Toss); }

int RunNewSeason() { return WithLeague("new-season", NewSeason); }

int RunStandings() {
  return WithLeague("standings", [](const LeagueConfig& config) {
    Standings standings = LoadStandings(config);
    // Printed before the bulletins are written, so the list is shown even when writing them fails.
    // The standings themselves are not saved.
    std::cout << StandingsText(config.league, standings);
    WriteLeagueBulletins(config.league, RealClock(), standings);
    return kExitOk;
  });
}

}  // namespace vistrels
