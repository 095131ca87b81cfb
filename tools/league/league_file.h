// The league file: one board's scores for the hub, or the hub's merged
// standings for the boards; versioned text closed by a SHA-256 of the rest.
// docs/league-format.md describes it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vistrels {

inline constexpr std::string_view kLeagueMagic = "VISTRELS LEAGUE";
inline constexpr int kLeagueFormatVersion = 1;
/// A league file's name ends so; binkd's exec mask and the toss look for it.
inline constexpr std::string_view kLeagueFileExtension = ".vlg";

/// A board's scores (member to hub) or the league's standings (hub to member).
enum class LeagueKind { kScores, kStandings };

/// One player: the pair (board, name), the points and the day of the last play.
struct LeagueRecord {
  std::string board;  // the board's tag, 1-8 upper-case letters or digits
  int32_t points = 0;
  std::string last_play;  // YYYY-MM-DD, UTC
  std::string name;       // as the board's score file holds it, trailing blanks gone
  bool operator==(const LeagueRecord&) const = default;
};

/// The last sequence number taken from one origin (a standings file's record
/// of what the hub has applied).
struct SeenOrigin {
  std::string address;
  int64_t sequence = 0;
  bool operator==(const SeenOrigin&) const = default;
};

struct LeagueFile {
  std::string league;  // the league's ID
  int64_t season = 1;
  LeagueKind kind = LeagueKind::kScores;
  std::string origin;               // the FTN address of the board or hub that wrote it
  std::string tag;                  // that board's tag
  int64_t sequence = 1;             // counts the origin's files from 1
  bool whole = false;               // every player of the origin, not only those changed
  std::vector<SeenOrigin> seen;     // standings only
  std::vector<std::string> wanted;  // standings only: boards asked for a whole export
  std::vector<LeagueRecord> records;
  bool operator==(const LeagueFile&) const = default;
};

/// Why a file is not applied.
enum class LeagueRejection {
  kNotLeagueFile,
  kUnsupportedVersion,
  kTruncated,
  kBadChecksum,
  kMalformed,
  kForeignLeague,
  kUnknownSender,
  kSeasonNotBegun,
  kOutsideLinkBox,    // in the plain secure inbound: no link's session is known to have brought it
  kCarriedByAnother,  // its origin is not the link whose box it came in
};

/// The rejection in words, for the log.
std::string RejectionText(LeagueRejection rejection);

struct LeagueParseFailure {
  LeagueRejection rejection;
  std::string detail;  // the line or field at fault
};

using LeagueParse = std::variant<LeagueFile, LeagueParseFailure>;

/// The file's bytes, its checksum line last.
std::string SerializeLeagueFile(const LeagueFile& file);

/// The file read back whole, or why not: nothing of a file that fails is kept.
LeagueParse ParseLeagueFile(std::string_view bytes);

/// True for a tag: 1 to 8 upper-case letters or digits.
bool ValidBoardTag(std::string_view tag);
/// True for a league ID: 1 to 16 upper-case letters, digits or "-".
bool ValidLeagueId(std::string_view league);
/// True for a name a league file can carry: 1 to 25 bytes, no control byte,
/// no blank at either end.
bool ValidPlayerName(std::string_view name);

/// "<TAG>-<sequence, 8 digits>.vlg", the name a file travels under.
std::string LeagueFileName(std::string_view tag, int64_t sequence);

}  // namespace vistrels
