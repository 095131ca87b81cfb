// cluetool: builds the game's clue file (data.inf) from an editable CSV
// source, lists a clue file back as CSV, and checks a source for faults.

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "csv_rows.h"
#include "game/clue_file.h"
#include "game/clue_source.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vistrels {
namespace {

constexpr int kOk = 0, kFound = 1, kUsage = 2;

constexpr const char* kHelp = R"(Usage: cluetool build SOURCE.csv [data.inf]
       cluetool list [data.inf]
       cluetool check SOURCE.csv
       cluetool --help

The clue source is CSV text in UTF-8. Its first row is the header
  answer,clue1,clue2,clue3,clue4,clue5
and every further row is one puzzle: the name to guess and its five clues,
first clue (worth 100 points) first. Quote a field that holds a comma, a
quote or outer blanks. Characters are stored in the PC character set (code
page 437), one byte each; field lengths count characters.

build  checks the source and writes the clue file (default data.inf in the
       current directory) in one step, through a temporary file renamed into
       place. With any error nothing is written and an existing clue file is
       left as it was; warnings are listed and the file is still built.
list   writes a clue file (default data.inf) to standard output as a source,
       header first, with the text as it is stored.
check  lists every finding of the source with its line number, builds nothing.

Errors (stop a build):
  a missing header row, a row without exactly six fields, an empty answer,
  a character the PC character set lacks, malformed CSV quoting, a source
  without any puzzle.
Warnings (the clue file is still built):
  an answer over 25 characters (a guess holds at most 25, so it can never be
  won; over 30 it is also cut), a clue over 25 characters (cut to 25), an
  answer that appears twice (letter case ignored).

Exit status: 0 nothing found, 1 warnings or errors found or a file could not
be read or written, 2 wrong usage.
)";

int Usage() {
  std::cerr << kHelp;
  return kUsage;
}

std::optional<std::string> ReadOrComplain(const std::string& path) {
  try {
    if (std::optional<std::string> bytes = ReadFileBytes(path)) return bytes;
    std::cerr << "cluetool: " << path << ": no such file\n";
  } catch (const RuntimeError& failure) {
    std::cerr << "cluetool: " << path << ": cannot be read (error " << failure.code << ")\n";
  }
  return std::nullopt;
}

void Report(std::ostream& out, const std::string& source, const std::vector<Finding>& findings) {
  for (const Finding& finding : findings)
    out << source << ":" << finding.line << ": "
        << (finding.severity == Severity::kError ? "error: " : "warning: ") << finding.message
        << "\n";
}

// The source's rows and findings; false when it could not be read at all.
bool LoadSource(const std::string& source, std::vector<SourceRow>& rows,
                std::vector<Finding>& findings) {
  std::optional<std::string> text = ReadOrComplain(source);
  if (!text) return false;
  try {
    rows = ParseCsvRows(*text);
    findings = CheckClueSource(rows);
  } catch (const CsvSyntaxError& failure) {
    findings = {{failure.line, Severity::kError, failure.what()}};
  }
  return true;
}

int Check(const std::string& source) {
  std::vector<SourceRow> rows;
  std::vector<Finding> findings;
  if (!LoadSource(source, rows, findings)) return kFound;
  Report(std::cout, source, findings);
  return findings.empty() ? kOk : kFound;
}

int Build(const std::string& source, const std::string& target) {
  std::vector<SourceRow> rows;
  std::vector<Finding> findings;
  if (!LoadSource(source, rows, findings)) return kFound;
  Report(std::cerr, source, findings);
  if (HasErrors(findings)) {
    std::cerr << "cluetool: " << target << " not written\n";
    return kFound;
  }
  try {
    RewriteFile(target, BuildClueFile(rows));
  } catch (const RuntimeError& failure) {
    std::cerr << "cluetool: " << target << ": cannot be written (error " << failure.code << ")\n";
    return kFound;
  }
  std::cerr << "cluetool: " << target << ": " << rows.size() - 1 << " puzzles\n";
  return findings.empty() ? kOk : kFound;
}

int List(const std::string& clue_file) {
  std::optional<std::string> bytes = ReadOrComplain(clue_file);
  if (!bytes) return kFound;
  for (const std::vector<std::string>& row : ClueFileRows(*bytes)) std::cout << CsvLine(row);
  return kOk;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kHelp;
    return kOk;
  }
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "build" && (args.size() == 2 || args.size() == 3))
    return Build(args[1], args.size() == 3 ? args[2] : std::string(kClueFileName));
  if (command == "list" && args.size() <= 2)
    return List(args.size() == 2 ? args[1] : std::string(kClueFileName));
  if (command == "check" && args.size() == 2) return Check(args[1]);
  return Usage();
}

}  // namespace
}  // namespace vistrels

int main(int argc, char** argv) {
  return vistrels::Run(std::vector<std::string>(argv + 1, argv + argc));
}
