// CSV text read into rows with libcsv, each with the line it starts on.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "clue_source.h"

namespace vistrels {

/// CSV text that cannot be read (a stray or unclosed quote), at its line.
struct CsvSyntaxError : std::runtime_error {
  CsvSyntaxError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
  int line;
};

/// The rows of CSV text, each with the line it starts on; blank lines are
/// skipped, unquoted fields lose their outer blanks. Throws CsvSyntaxError.
std::vector<SourceRow> ParseCsvRows(std::string_view text);

/// One CSV line (with LF): a field is quoted only when it needs it.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace vistrels
