// The line-table engine both ways: a format's rows applied to the lines read,
// and the lines written back from the record.
#include "dropfiles/line_rules.h"

namespace vistrels {
namespace {

// Rows without a writer are passed over, so a line may also have read-only rows. The first writer
// in table order wins.
const LineRow* WriterOfLine(const TextLayout& layout, size_t line) {
  for (const LineRow& row : layout.rows)
    if (row.line == line && row.rule.write) return &row;
  return nullptr;
}

// Returns a reference, hence the static empty string for a line the file lacked. Lines count from
// 1.
const std::string& AsRead(const CallerRecord& caller, size_t line) {
  static const std::string kMissing;
  const std::vector<std::string>& lines = caller.carried.lines_as_read;
  return line <= lines.size() ? lines[line - 1] : kMissing;
}

}  // namespace

void ApplyLineTable(const TextLayout& layout, const std::vector<std::string>& lines,
                    CallerRecord& caller, const LineReadContext& context) {
  static const std::string kNoText;
  for (const LineRow& row : layout.rows) {
    if (!row.rule.read) continue;
    bool has_line = row.line != kNoLine && row.line <= lines.size();
    row.rule.read(has_line ? lines[row.line - 1] : kNoText, caller, context);
  }
}

std::vector<std::string> WrittenLines(const TextLayout& layout, const CallerRecord& caller) {
  std::vector<std::string> written;
  for (size_t line = 1; line <= layout.line_limit; ++line) {
    const LineRow* row = WriterOfLine(layout, line);
    // The first line without a writer ends the table's part, even if later lines have one.
    if (!row) break;
    std::string text = row->rule.write(caller, AsRead(caller, line));
    if (row->ends_file && text.empty()) break;
    written.push_back(std::move(text));
  }
  if (layout.keeps_lines_past_table)
    for (const std::string& line : caller.carried.lines_past_table) written.push_back(line);
  return written;
}

}  // namespace vistrels
