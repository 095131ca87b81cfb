// The editable clue source (CSV in UTF-8) parsed and checked for the clue
// tool, before it becomes the clue database.
#include "clue_source.h"

#include <iconv.h>

#include <algorithm>
#include <map>

#include "game/clue_file.h"
#include "platform/text.h"
#include "terminal/cp437.h"

namespace vistrels {
namespace {

// The length of a player's guess, not of a record field: an answer may fit its field of
// kAnswerWidth and still be too long to guess.
constexpr size_t kLongestGuess = 25;

// Converts the whole text in one call and returns nullopt if the converter cannot be opened or
// iconv stops at any input it cannot convert. No partial result is handed out.
std::optional<std::string> Convert(std::string_view text, const char* to, const char* from) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string input(text);
  // Four output bytes for each input byte is more than either direction needs, since a PC
  // character takes at most three bytes in UTF-8. The single call therefore cannot run out of
  // room.
  std::string output(input.size() * 4 + 4, '\0');
  char* in = input.data();
  char* out = output.data();
  size_t in_left = input.size(), out_left = output.size();
  size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) return std::nullopt;
  // iconv counts out_left down as it writes, so the difference is the length produced. For é, 2
  // bytes in give a buffer of 12, 11 are left over, and 1 byte remains.
  output.resize(output.size() - out_left);
  return output;
}

// Changes only A to Z and ignores the locale; the bytes of a UTF-8 sequence lie outside that range
// and stay intact.
std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Letter case and blanks around a name are forgiven, so " Answer " passes, but the number and
// order of the columns are not.
bool IsHeader(const SourceRow& row) {
  if (row.fields.size() != kSourceHeader.size()) return false;
  for (size_t i = 0; i < kSourceHeader.size(); ++i) {
    std::string name = LowerAscii(row.fields[i]);
    // For a field of blanks only, the search gives npos and the whole field is erased, which then
    // fails the comparison.
    name.erase(0, name.find_first_not_of(' '));
    if (TrimTrailing(name) != kSourceHeader[i]) return false;
  }
  return true;
}

// The row's fields in the PC character set, trailing blanks gone as the
// record keeps them; nullopt when a field cannot be converted.
std::optional<std::vector<std::string>> PcFields(const SourceRow& row) {
  std::vector<std::string> fields;
  for (const std::string& field : row.fields) {
    std::optional<std::string> pc = Utf8ToPc(field);
    if (!pc) return std::nullopt;
    // Trimming comes after conversion, so the lengths checked later are bytes of the PC character
    // set, one for each character, without trailing blanks.
    fields.push_back(TrimTrailing(*pc));
  }
  return fields;
}

// Gathers findings row by row and remembers the answers seen so far. Both pile up over a run, so
// one checker serves one source.
class SourceChecker {
 public:
  std::vector<Finding> Check(const std::vector<SourceRow>& rows) {
    if (rows.empty()) {
      Error(1, "the source is empty; it needs the header row and at least one puzzle");
      return findings_;
    }
    // Checking goes on after a bad header so that one run lists the other faults too. The first
    // row is skipped as a puzzle either way.
    if (!IsHeader(rows.front()))
      Error(rows.front().line,
            "the first row must be the header answer,clue1,clue2,clue3,clue4,clue5");
    if (rows.size() < 2) Error(rows.front().line, "the source holds no puzzle");
    for (size_t i = 1; i < rows.size(); ++i) CheckRow(rows[i]);
    return findings_;
  }

 private:
  void CheckRow(const SourceRow& row) {
    if (row.fields.size() != kSourceHeader.size()) {
      Error(row.line, "has " + std::to_string(row.fields.size()) +
                          " fields; a puzzle needs 6 (answer and five clues)");
      // The checks below index six fields, so a row of another width must not reach them.
      return;
    }
    std::optional<std::vector<std::string>> fields = PcFields(row);
    if (!fields) {
      Error(row.line, "holds a character that the PC character set (code page 437) lacks");
      return;
    }
    CheckAnswer(row.line, (*fields)[0]);
    // The answer is field 0, so the clue number k is also the index of its field.
    for (size_t k = 1; k <= kCluesPerPuzzle; ++k) CheckClue(row.line, k, (*fields)[k]);
  }

  void CheckAnswer(int line, const std::string& answer) {
    if (answer.find_first_not_of(' ') == std::string::npos) {
      Error(line, "the answer is empty");
      // Leaving here keeps blank answers out of the map, so two of them are not reported as
      // duplicates as well.
      return;
    }
    if (answer.size() > kLongestGuess) {
      // Two limits in one warning: 28 characters can be stored but not guessed, while 31 are also
      // cut when the record is written.
      std::string cut = answer.size() > kAnswerWidth ? ", and it is cut to 30" : "";
      Warning(line, "the answer is " + std::to_string(answer.size()) +
                        " characters; a guess holds 25, so it can never be won" + cut);
    }
    // The key is upper-cased, so letter case does not hide a repeat. emplace keeps the entry
    // already there, so a third use of an answer also points to the first line, not the second.
    auto [first, added] = first_line_of_answer_.emplace(UpperCasePc(answer), line);
    if (!added) Warning(line, "the answer is the same as on line " + std::to_string(first->second));
  }

  void CheckClue(int line, size_t k, const std::string& clue) {
    if (clue.size() > kClueWidth)
      Warning(line, "clue " + std::to_string(k) + " is " + std::to_string(clue.size()) +
                        " characters and is cut to 25");
  }

  void Error(int line, std::string message) {
    findings_.push_back({line, Severity::kError, std::move(message)});
  }
  void Warning(int line, std::string message) {
    findings_.push_back({line, Severity::kWarning, std::move(message)});
  }

  std::vector<Finding> findings_;
  std::map<std::string, int> first_line_of_answer_;
};

}  // namespace

std::optional<std::string> Utf8ToPc(std::string_view text) {
  return Convert(text, "CP437", "UTF-8");
}

std::string PcToUtf8(std::string_view text) {
  // If the conversion fails, the bytes are returned as they came, so a caller always gets some
  // text.
  return Convert(text, "UTF-8", "CP437").value_or(std::string(text));
}

std::vector<Finding> CheckClueSource(const std::vector<SourceRow>& rows) {
  return SourceChecker().Check(rows);
}

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::kError; });
}

// Call this only after CheckClueSource has found no errors: the rows are not checked again, and
// six fields are indexed in each.
std::string BuildClueFile(const std::vector<SourceRow>& rows) {
  std::string bytes;
  // Starts at 1 to leave out the header, which has no record of its own in the clue file.
  for (size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> fields = PcFields(rows[i]).value_or(std::vector<std::string>(6));
    Puzzle puzzle{fields[0], {fields[1], fields[2], fields[3], fields[4], fields[5]}};
    bytes += FormatClueRecord(puzzle);
  }
  return bytes;
}

// The result starts with the header and each record gives the answer followed by its clues, so
// written out as CSV it has the layout IsHeader and CheckRow expect.
std::vector<std::vector<std::string>> ClueFileRows(std::string_view clue_file) {
  std::vector<std::vector<std::string>> rows{{kSourceHeader.begin(), kSourceHeader.end()}};
  for (const Puzzle& puzzle : ParseClueFile(clue_file)) {
    std::vector<std::string> row{PcToUtf8(puzzle.answer)};
    for (const std::string& clue : puzzle.clues) row.push_back(PcToUtf8(clue));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vistrels
