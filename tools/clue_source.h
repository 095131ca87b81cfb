// The editable clue source (CSV in UTF-8) parsed and checked for the clue
// tool, before it becomes the clue database.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrels {

/// One row of the editable clue source (CSV text in UTF-8), with the line
/// of the source it starts on.
struct SourceRow {
  int line = 0;
  std::vector<std::string> fields;
};

/// The first row of every source.
inline constexpr std::array<std::string_view, 6> kSourceHeader = {"answer", "clue1", "clue2",
                                                                  "clue3",  "clue4", "clue5"};

enum class Severity { kWarning, kError };

/// Something the source check found: errors stop a build, warnings do not.
struct Finding {
  int line = 0;
  Severity severity = Severity::kWarning;
  std::string message;
  bool operator==(const Finding&) const = default;
};

/// UTF-8 text in the PC character set (code page 437); nullopt when the text
/// is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ToPc(std::string_view text);
/// PC character set text as UTF-8.
std::string PcToUtf8(std::string_view text);

/// Every finding of a source (header row first), in line order.
/// Errors: no header, a row without exactly six fields, a character outside
/// the PC character set, an empty answer, no puzzle at all.
/// Warnings: an answer over 25 characters (a guess holds 25, so it is never
/// won), a clue over 25 (cut), an answer given twice.
std::vector<Finding> CheckClueSource(const std::vector<SourceRow>& rows);

bool HasErrors(const std::vector<Finding>& findings);

/// The clue file for a source without errors: one record per row after the
/// header, text in the PC character set.
std::string BuildClueFile(const std::vector<SourceRow>& rows);

/// A clue file as source rows in UTF-8: the header, then one row per record
/// with trailing blanks removed.
std::vector<std::vector<std::string>> ClueFileRows(std::string_view clue_file);

}  // namespace vistrels
