// vistrels-clues (cluetool in the build tree): builds the game's clue file (data.inf) from an
// editable CSV source, lists a clue file back as CSV, checks a source for faults, and sets up
// a new game directory.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "clue_source.h"
#include "csv_rows.h"
#include "files/file_rewrite.h"
#include "files/files.h"
#include "game/clue_file.h"
#include "platform/errors.h"
#include "sample_files.h"

namespace vistrels {
namespace {

// kFound covers warnings, errors and failed reads or writes alike, so a script cannot tell from
// the status alone whether a clue file was written.
constexpr int kOk = 0, kFound = 1, kUsage = 2;

// The name the tool was run by, for its messages.
std::string program = "vistrels-clues";

std::string UsageLines() {
  // Lines the other commands up under the first: "Usage: " is 7 characters and the blank after the
  // name makes 8. With vistrels-clues, 14 characters long, the indent is 22.
  const std::string indent(program.size() + 8, ' ');
  return "Usage: " + program + " build SOURCE.csv [data.inf]\n" + indent + "list [data.inf]\n" +
         indent + "check SOURCE.csv\n" + indent + "setup DIRECTORY\n" + indent + "--help\n\n";
}

// The limits of 25 and 30 characters and the list of errors are plain text here, so a change to
// the checks in clue_source.cpp has to be repeated by hand.
constexpr const char* kHelp = R"(The clue source is CSV text in UTF-8. Its first row is the header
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
setup  makes a game directory (and its parents): the sample clue source
       clues.csv, data.inf built from it and a configuration door.cfg to
       edit; files already there are kept. It then says what to edit.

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

// Wrong usage prints to standard error and returns 2; a request for help prints the same text to
// standard output and returns 0.
int Usage() {
  std::cerr << UsageLines() << kHelp;
  return kUsage;
}

// A missing file comes back as nullopt and other read failures as an exception. Both end as
// nullopt with the message already printed, so callers just return.
std::optional<std::string> ReadOrComplain(const std::string& path) {
  try {
    if (std::optional<std::string> bytes = ReadFileBytes(path)) return bytes;
    std::cerr << program << ": " << path << ": no such file\n";
  } catch (const RuntimeError& failure) {
    std::cerr << program << ": " << path << ": cannot be read (error "
              << LoggedNumber(failure.failure.number) << ")\n";
  }
  return std::nullopt;
}

// The caller picks the stream: for check the findings are the result and go to standard output,
// for build they go to standard error with its other messages.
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
    // Broken quoting counts as a finding at its line, not as an unreadable file, so the function
    // still returns true. The rows stay empty then, which is why a caller must look at the
    // findings before using them.
    findings = {{failure.line, Severity::kError, failure.what()}};
  }
  return true;
}

int Check(const std::string& source) {
  std::vector<SourceRow> rows;
  std::vector<Finding> findings;
  if (!LoadSource(source, rows, findings)) return kFound;
  Report(std::cout, source, findings);
  // Warnings alone also give status 1; 0 means that there was no finding at all.
  return findings.empty() ? kOk : kFound;
}

int Build(const std::string& source, const std::string& target) {
  std::vector<SourceRow> rows;
  std::vector<Finding> findings;
  if (!LoadSource(source, rows, findings)) return kFound;
  Report(std::cerr, source, findings);
  // This must come before the rows are used: BuildClueFile relies on six fields in each row, and
  // the target has to stay untouched when there is an error.
  if (HasErrors(findings)) {
    std::cerr << program << ": " << target << " not written\n";
    return kFound;
  }
  try {
    RewriteFile(target, BuildClueFile(rows));
  } catch (const RuntimeError& failure) {
    std::cerr << program << ": " << target << ": cannot be written (error "
              << LoggedNumber(failure.failure.number) << ")\n";
    return kFound;
  }
  // The header is not a puzzle, hence the 1 taken off. An empty source is an error and has
  // returned above, so the subtraction cannot wrap round.
  std::cerr << program << ": " << target << ": " << rows.size() - 1 << " puzzles\n";
  // The file has been written by now; status 1 here only tells of warnings.
  return findings.empty() ? kOk : kFound;
}

// Only CSV goes to standard output and complaints go to standard error, so the output can be
// redirected to a file and given to build again.
int List(const std::string& clue_file) {
  std::optional<std::string> bytes = ReadOrComplain(clue_file);
  if (!bytes) return kFound;
  for (const std::vector<std::string>& row : ClueFileRows(*bytes)) std::cout << CsvLine(row);
  return kOk;
}

// Writes a sample file into the game directory unless one is there; true when it is there.
bool PlaceSample(const std::filesystem::path& file, std::string_view bytes, const char* what) {
  const std::string name = file.filename().string();
  // Tested before any write, so a sysop's edited file survives a second setup. A kept file counts
  // as success.
  if (FileExists(file.string())) {
    std::cout << "  " << name << ": kept as it was\n";
    return true;
  }
  try {
    RewriteFile(file.string(), bytes);
  } catch (const RuntimeError& failure) {
    std::cerr << program << ": " << file.string() << ": cannot be written (error "
              << LoggedNumber(failure.failure.number) << ")\n";
    return false;
  }
  std::cout << "  " << name << ": " << what << "\n";
  return true;
}

// Ends in the middle of a sentence, with an indent and no newline, because Setup prints the build
// command straight after it.
constexpr const char* kWhatToEdit = R"(
Edit door.cfg before the first call (one value a line):
  line 1  the drop file the BBS writes for the door, for example
          /sbbs/node1/door.sys; its name gives the format (DOOR.SYS,
          DORINFO1.DEF, CHAIN.TXT, PCBOARD.SYS...), letter case does not matter;
          %NODE% in it is the node the command line gives (--node=N), so one
          file serves every node; --drop-file=PATH on the command line
          takes the place of this line
  line 2  the BBS's name, shown in the goodbye
  line 3  your first name (the sysop's)
  line 4  your last name
  line 5  the game's name (not used)
  line 6  Y to show the answer after a lost puzzle, N to keep it hidden
  (for GTUSER.BBS, lines 5 and 6 are the COM port and the node number
  and the two lines above follow them)
The clues are in clues.csv: edit them, then rebuild the clue file here with
  )";

// Can be run again on the same directory: each step leaves an existing file alone, and a failed
// step stops the rest but removes nothing already made. The clue source comes first because
// data.inf is built from it.
int Setup(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code failed;
  fs::create_directories(directory, failed);
  // A directory that already exists is no error for create_directories. The second test catches a
  // path that is something else without an error being set, and then the message has no reason in
  // brackets.
  if (failed || !fs::is_directory(directory)) {
    std::cerr << program << ": " << directory << ": cannot be made"
              << (failed ? " (" + failed.message() + ")" : std::string()) << "\n";
    return kFound;
  }
  // Made absolute because the path is printed in a cd command that must work from wherever the BBS
  // starts. Normalising turns games/../door into a path ending in door.
  const fs::path game = fs::absolute(directory).lexically_normal();
  std::cout << "Game directory " << game.string() << ":\n";
  if (!PlaceSample(game / "clues.csv", kSampleClueSource, "the sample clue source")) return kFound;
  // An existing clue file is not rebuilt, even if clues.csv was only just placed beside it.
  if (FileExists((game / kClueFileName).string())) {
    std::cout << "  " << kClueFileName << ": kept as it was\n";
  } else {
    Build((game / "clues.csv").string(), (game / kClueFileName).string());
    // Build's status is no guide, as it is also 1 for mere warnings. The file was absent a moment
    // ago, so its presence now shows that it was written. If a kept clues.csv has errors, Build
    // has listed them and the setup ends here.
    if (!FileExists((game / kClueFileName).string())) return kFound;
    std::cout << "  " << kClueFileName << ": the clue file, built from clues.csv\n";
  }
  if (!PlaceSample(game / "door.cfg", kSampleConfiguration, "the configuration, to edit"))
    return kFound;
  // Uses the name the tool was run by and bare file names, so the printed build command fits when
  // typed inside the game directory.
  std::cout << kWhatToEdit << program << " build clues.csv " << kClueFileName
            << "\nThe BBS starts the door in this directory, the caller on standard input and"
               " output:\n  cd "
            << game.string()
            << " && vistrels door.cfg /FD\nThe BBS's user must be allowed to write here (scores,"
               " top-ten list, error log).\nSee vistrels(6) and the sysop's guide for the command "
               "line and each BBS.\n";
  return kOk;
}

// The arguments come without the program's name. A known command with the wrong number of
// arguments matches no branch and ends in the usage message, like an unknown command.
int Run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << UsageLines() << kHelp;
    return kOk;
  }
  // Has to stand before args[0] is read below.
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "build" && (args.size() == 2 || args.size() == 3))
    return Build(args[1], args.size() == 3 ? args[2] : std::string(kClueFileName));
  // The list is not empty at this point, so at most 2 means the command alone or with one file.
  if (command == "list" && args.size() <= 2)
    return List(args.size() == 2 ? args[1] : std::string(kClueFileName));
  if (command == "check" && args.size() == 2) return Check(args[1]);
  if (command == "setup" && args.size() == 2) return Setup(args[1]);
  return Usage();
}

}  // namespace
}  // namespace vistrels

int main(int argc, char** argv) {
  // Only the last part of the path is kept, so messages and the usage indent fit the name typed.
  // If no name is passed, the default stays. It must be set before Run, which may print at once.
  if (argc > 0) vistrels::program = std::filesystem::path(argv[0]).filename().string();
  return vistrels::Run(std::vector<std::string>(argv + 1, argv + argc));
}
