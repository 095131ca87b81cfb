// The league file's text: written field by field, read back strictly, its
// checksum checked before anything else is believed.
#include "league_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "files/board_space.h"
#include "sha256.h"

namespace vistrels {
namespace {

constexpr std::string_view kChecksumKey = "sha256 ";
// SHA-256 gives 32 bytes, written as two hex digits each. ParseLeagueFile takes a last line of
// another length as a cut-off file, not as a wrong checksum.
constexpr size_t kChecksumDigits = 64;

LeagueParseFailure Fail(LeagueRejection rejection, std::string detail) {
  return {rejection, std::move(detail)};
}

// The whole text must be the number: from_chars takes no leading blank or plus sign, fails on a
// value beyond int64_t, and stops at the first other character, so "12x" leaves "at" short of the
// end and gives nullopt. Both bounds are inclusive.
std::optional<int64_t> Number(std::string_view text, int64_t lowest, int64_t highest) {
  int64_t value = 0;
  auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || at != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpperOrDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); }

bool ValidDate(std::string_view date) {
  // The length is tested first, since the fixed positions used below index the view unchecked.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!IsDigit(date[i])) return false;
  int month = (date[5] - '0') * 10 + (date[6] - '0');
  int day = (date[8] - '0') * 10 + (date[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Checks characters and length, not the shape of an address. As no blank gets through, a "seen"
// line splits cleanly at its first blank.
bool ValidAddress(std::string_view address) {
  if (address.empty() || address.size() > 32) return false;
  for (char c : address)
    if (!IsDigit(c) && c != ':' && c != '/' && c != '.') return false;
  return true;
}

// The lines of the body (the file less its checksum line), read in order.
class LineReader {
 public:
  explicit LineReader(std::string_view body) : rest_(body) {}
  bool AtEnd() const { return rest_.empty(); }
  std::string_view Next() {
    // With no newline left, end is npos: substr takes all the rest and the reader is then at its
    // end. Called at the end, it returns an empty line.
    size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++number_;
    return line;
  }
  // The value of the next line when it is "<key> <value>".
  std::optional<std::string_view> Field(std::string_view key) {
    // A line with another key stays unread. So the seen and wanted loops in ParseBody stop at the
    // first line that is not theirs, and the next Field call still finds it.
    if (!PeekKey(key)) return std::nullopt;
    return Next().substr(key.size() + 1);
  }
  bool PeekKey(std::string_view key) const {
    // The blank after the key must be there too, or a key would match a longer one that begins
    // with it.
    return rest_.starts_with(key) && rest_.size() > key.size() && rest_[key.size()] == ' ';
  }
  std::string Where() const { return "line " + std::to_string(number_ + 1); }

 private:
  std::string_view rest_;
  int number_ = 1;  // the magic line is line 1
};

// Splits at the first three blanks and leaves the rest to the name, which may hold blanks itself:
// "ABBS 120 2024-05-01 Jane Doe" has them at 4, 8 and 19, so the name is "Jane Doe". A doubled
// blank leaves a field empty or the name starting with a blank, and the checks refuse both.
std::optional<LeagueRecord> ParseRecord(std::string_view line) {
  LeagueRecord record;
  size_t first = line.find(' ');
  // A failed search hands its npos on, so the single test of third catches any line with too few
  // blanks before the positions are used.
  size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  size_t third = second == std::string_view::npos ? second : line.find(' ', second + 1);
  if (third == std::string_view::npos) return std::nullopt;
  record.board = std::string(line.substr(0, first));
  std::optional<int64_t> points =
      Number(line.substr(first + 1, second - first - 1), INT32_MIN, INT32_MAX);
  record.last_play = std::string(line.substr(second + 1, third - second - 1));
  record.name = std::string(line.substr(third + 1));
  if (!points || !ValidBoardTag(record.board) || !ValidDate(record.last_play) ||
      !ValidPlayerName(record.name))
    return std::nullopt;
  // The cast loses nothing: Number was given the int32_t range as its bounds.
  record.points = static_cast<int32_t>(*points);
  return record;
}

// The header and the records, after the checksum has been found good.
LeagueParse ParseBody(std::string_view body) {
  LineReader lines(body);
  lines.Next();  // the magic line, already read
  LeagueFile file;
  auto malformed = [&](std::string_view what) {
    return Fail(LeagueRejection::kMalformed, std::string(what) + " at " + lines.Where());
  };
  std::optional<std::string_view> league = lines.Field("league");
  if (!league || !ValidLeagueId(*league)) return malformed("no league ID");
  file.league = std::string(*league);
  std::optional<std::string_view> season = lines.Field("season");
  std::optional<int64_t> season_number =
      season ? Number(*season, 1, INT32_MAX) : std::optional<int64_t>();
  if (!season_number) return malformed("no season");
  file.season = *season_number;
  std::optional<std::string_view> kind = lines.Field("kind");
  if (!kind || (*kind != "scores" && *kind != "standings")) return malformed("no kind");
  file.kind = *kind == "scores" ? LeagueKind::kScores : LeagueKind::kStandings;
  std::optional<std::string_view> origin = lines.Field("origin");
  if (!origin || !ValidAddress(*origin)) return malformed("no origin address");
  file.origin = std::string(*origin);
  std::optional<std::string_view> tag = lines.Field("tag");
  if (!tag || !ValidBoardTag(*tag)) return malformed("no board tag");
  file.tag = std::string(*tag);
  std::optional<std::string_view> sequence = lines.Field("sequence");
  std::optional<int64_t> sequence_number =
      sequence ? Number(*sequence, 1, INT64_MAX) : std::optional<int64_t>();
  if (!sequence_number) return malformed("no sequence number");
  file.sequence = *sequence_number;
  std::optional<std::string_view> whole = lines.Field("whole");
  if (!whole || (*whole != "yes" && *whole != "no")) return malformed("no whole flag");
  file.whole = *whole == "yes";
  while (std::optional<std::string_view> seen = lines.Field("seen")) {
    size_t blank = seen->find(' ');
    std::optional<int64_t> number = blank == std::string_view::npos
                                        ? std::nullopt
                                        : Number(seen->substr(blank + 1), 1, INT64_MAX);
    if (!number || !ValidAddress(seen->substr(0, blank))) return malformed("bad seen line");
    file.seen.push_back({std::string(seen->substr(0, blank)), *number});
  }
  while (std::optional<std::string_view> wanted = lines.Field("wanted")) {
    if (!ValidAddress(*wanted)) return malformed("bad wanted line");
    file.wanted.emplace_back(*wanted);
  }
  std::optional<std::string_view> count = lines.Field("records");
  std::optional<int64_t> record_count =
      count ? Number(*count, 0, INT32_MAX) : std::optional<int64_t>();
  if (!record_count) return malformed("no record count");
  // The count is the file's own claim and may be as high as INT32_MAX, so memory is reserved for
  // at most 1 << 20 (1,048,576) records. A larger true count still works, as the vector grows
  // while lines are read.
  file.records.reserve(static_cast<size_t>(std::min<int64_t>(*record_count, 1 << 20)));
  for (int64_t i = 0; i < *record_count; ++i) {
    if (lines.AtEnd()) return malformed("fewer records than counted");
    std::optional<LeagueRecord> record = ParseRecord(lines.Next());
    if (!record) return malformed("bad record");
    // Standings mix the boards, but a scores file speaks for its own board alone; this keeps it
    // from overwriting another board's players when ApplyScores stores its records.
    if (file.kind == LeagueKind::kScores && record->board != file.tag)
      return malformed("another board's record");
    file.records.push_back(std::move(*record));
  }
  if (!lines.AtEnd()) return malformed("more lines than counted");
  return file;
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

std::string RejectionText(LeagueRejection rejection) {
  // There is no default case: an enumerator added without its text here would be logged as the
  // bare word after the switch.
  switch (rejection) {
    case LeagueRejection::kNotLeagueFile: return "not a league file";
    case LeagueRejection::kUnsupportedVersion: return "a format version this tool does not read";
    case LeagueRejection::kTruncated: return "truncated";
    case LeagueRejection::kBadChecksum: return "damaged (the checksum does not match)";
    case LeagueRejection::kMalformed: return "damaged (malformed)";
    case LeagueRejection::kForeignLeague: return "from another league";
    case LeagueRejection::kUnknownSender: return "from a board this league does not know";
    case LeagueRejection::kSeasonNotBegun: return "from a season the hub has not begun";
    case LeagueRejection::kOutsideLinkBox:
      return "not in a link's inbound box, so no session of that board is known to have sent it";
    case LeagueRejection::kCarriedByAnother: return "sent by another board than its origin";
  }
  return "rejected";
}

// A tag passes when BoardTag hands it back unchanged. Tags thus have one spelling, which the plain
// string comparisons in the merge depend on.
bool ValidBoardTag(std::string_view tag) {
  std::optional<std::string> written = BoardTag(tag);
  return written && *written == tag;  // as the door writes tags: upper case
}

bool ValidLeagueId(std::string_view league) {
  if (league.empty() || league.size() > 16) return false;
  for (char c : league)
    if (!IsUpperOrDigit(c) && c != '-') return false;
  return true;
}

bool ValidPlayerName(std::string_view name) {
  if (name.empty() || name.size() > 25 || name.front() == ' ' || name.back() == ' ') return false;
  // Bytes from 0x80 up are allowed. Without the cast they would be negative where char is signed,
  // and be refused as control bytes. A newline must not pass, as it would end the record's line
  // early.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

std::string LeagueFileName(std::string_view tag, int64_t sequence) {
  char number[24];
  // Eight digits is the least width, not a limit: 7 becomes 00000007, while a nine-digit number is
  // written in full. The buffer holds any int64_t with its sign and the closing zero.
  std::snprintf(number, sizeof number, "%08lld", static_cast<long long>(sequence));
  return std::string(tag) + "-" + number + std::string(kLeagueFileExtension);
}

// Writes the values as they are, without checking them, so the caller must supply ones that
// ParseBody accepts. The order of the lines is part of the format: change it here and in ParseBody
// together.
std::string SerializeLeagueFile(const LeagueFile& file) {
  std::string text = std::string(kLeagueMagic) + " " + std::to_string(kLeagueFormatVersion) + "\n";
  text += "league " + file.league + "\n";
  text += "season " + std::to_string(file.season) + "\n";
  text += std::string("kind ") + (file.kind == LeagueKind::kScores ? "scores" : "standings") + "\n";
  text += "origin " + file.origin + "\n";
  text += "tag " + file.tag + "\n";
  text += "sequence " + std::to_string(file.sequence) + "\n";
  text += "whole " + YesNo(file.whole) + "\n";
  for (const SeenOrigin& seen : file.seen)
    text += "seen " + seen.address + " " + std::to_string(seen.sequence) + "\n";
  for (const std::string& wanted : file.wanted) text += "wanted " + wanted + "\n";
  text += "records " + std::to_string(file.records.size()) + "\n";
  for (const LeagueRecord& record : file.records) {
    text += record.board;
    text += ' ';
    text += std::to_string(record.points);
    text += ' ';
    text += record.last_play;
    text += ' ';
    text += record.name;
    text += '\n';
  }
  // The hash covers the text up to and including the newline before the checksum line, exactly the
  // bytes ParseLeagueFile calls body.
  return text + std::string(kChecksumKey) + Sha256Hex(text) + "\n";
}

LeagueParse ParseLeagueFile(std::string_view bytes) {
  std::string magic = std::string(kLeagueMagic) + " ";
  // An empty file, or one cut within the heading, matches as far as it goes and counts as
  // truncated rather than as something foreign.
  if (bytes.size() < magic.size() && magic.starts_with(bytes))
    return Fail(LeagueRejection::kTruncated, "shorter than its first line");
  if (!bytes.starts_with(magic)) return Fail(LeagueRejection::kNotLeagueFile, "no league heading");
  size_t first_end = bytes.find('\n');
  if (first_end == std::string_view::npos) return Fail(LeagueRejection::kTruncated, "one line");
  // Compared as text, so "01" or a "1" with a carriage return is refused too. This comes before
  // the checks of the ending, which belong to this version's layout.
  std::string_view version = bytes.substr(magic.size(), first_end - magic.size());
  if (version != std::to_string(kLeagueFormatVersion))
    return Fail(LeagueRejection::kUnsupportedVersion, "version " + std::string(version));
  if (!bytes.ends_with('\n')) return Fail(LeagueRejection::kTruncated, "no end of line at the end");
  // The search starts before the final newline to find the one that ends the line above. If the
  // heading is the sole line, rfind gives npos, and adding 1 wraps it to 0: last is then the
  // heading itself, which fails the key test below.
  size_t last_start = bytes.rfind('\n', bytes.size() - 2) + 1;
  std::string_view last = bytes.substr(last_start, bytes.size() - 1 - last_start);
  if (!last.starts_with(kChecksumKey) || last.size() != kChecksumKey.size() + kChecksumDigits)
    return Fail(LeagueRejection::kTruncated, "no checksum line at the end");
  std::string_view body = bytes.substr(0, last_start);
  if (last.substr(kChecksumKey.size()) != Sha256Hex(body))
    return Fail(LeagueRejection::kBadChecksum, "the SHA-256 differs");
  return ParseBody(body);
}

}  // namespace vistrels
