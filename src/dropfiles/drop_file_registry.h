// The drop-file formats the door knows, one row each: the name that selects
// it, its reader and writer, and where its failures are reported. The door's
// choice of reader, the write-back and the fuzz targets all go by this table.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/drop_file.h"
#include "dropfiles/line_rules.h"

namespace vistrels {

struct DropFileFormatRow;

/// How a format's name is looked for at the end of the drop-file path
/// (letter case ignored: the configured path is upper-cased anyway).
enum class NameMatch {
  kEnd,      // the path ends with the name
  kInLast12  // the name occurs anywhere in the path's last 12 characters
};

struct DropFileName {
  const char* text;
  NameMatch match;
};

/// How the screen of an unknown drop file lists a format: the name as sysops
/// know it and its place in the list.
struct ListedName {
  const char* text;
  int place;
};

/// Whether a format holds PCBoard's sysop flag (PCBOARD.SYS byte 8), which
/// the sysop's Alt-N and Alt-X set and the status line shows.
enum class SysopFlag { kNone, kPcboard };

/// Where the caller's node number comes from. A format that names none
/// leaves it to the door's node setting.
enum class NodeSource {
  kNodeInFile,
  kNoNode,              // CHAIN.TXT
  kNodeInConfiguration  // GTUSER.BBS: configuration line 6, when there is one
};

/// A format's code: readers and writers work on the files, parse and
/// serialise on bytes (one record after the other for the PCBoard files),
/// which is what the fuzz targets and the tests drive.
struct DropFileFunctions {
  void (*read)(const DropFileFormatRow& format, CallerRecord& caller,
               const DropFileContext& context);
  /// nullptr: the format is not written back.
  void (*write)(const DropFileFormatRow& format, const CallerRecord& caller, const LocalTime& now);
  void (*parse)(const DropFileFormatRow& format, std::string_view bytes, CallerRecord& caller,
                const LocalTime& now);
  /// nullptr exactly when write is.
  std::string (*serialise)(const DropFileFormatRow& format, const CallerRecord& caller,
                           const LocalTime& now);
};

struct DropFileFormatRow {
  DropFileFormat code;
  const char* key;  // lower-case short name: the fuzz target's and its corpus's
  DropFileName name;
  ListedName listed;
  int check_location;        // also the line of the reader's run-time errors
  const TextLayout* layout;  // a text format's line table; nullptr for the others
  const DropFileFunctions& functions;
  NodeSource node = NodeSource::kNodeInFile;
  SysopFlag sysop_flag = SysopFlag::kNone;
};

/// Every format, in the order the drop-file path is tested against them.
std::span<const DropFileFormatRow> DropFileFormats();

/// The first format whose name the path ends in, or nullptr.
const DropFileFormatRow* FormatForPath(std::string_view path);

/// The format of a code, or nullptr (kNoDropFile and unknown codes).
const DropFileFormatRow* FormatOfCode(int code);

/// The names of every format in the order the unknown drop file's screen
/// lists them.
std::vector<std::string_view> NamesAsListed();

/// True when the format of a code holds PCBoard's sysop flag.
bool HoldsPcboardSysopFlag(int code);

/// True when reading the format will give the caller's node number, given
/// the configuration lines after the door's four (nullptr when none).
bool GivesNode(const DropFileFormatRow& format,
               const std::vector<std::string>* configuration_lines);

/// The reader of a format run on caller.drop_file_path. Failures:
/// DropFileMissing, DropFileEndsProgram, RuntimeError.
void ReadDropFile(DropFileFormat code, CallerRecord& caller, const DropFileContext& context);

/// The pure forms: a format's bytes into the record (the format code set),
/// and the bytes its writer writes for the record.
void ParseDropFile(DropFileFormat code, std::string_view bytes, CallerRecord& caller,
                   const LocalTime& now);
std::string SerialiseDropFile(const CallerRecord& caller, const LocalTime& now);

// The functions of the text formats with a line table, and of those that
// have their own.
extern const DropFileFunctions kTextWrittenBack;
extern const DropFileFunctions kTextReadOnly;
extern const DropFileFunctions kUserInfoFunctions;
extern const DropFileFunctions kGtUserFunctions;
extern const DropFileFunctions kPcboardSysFunctions;
extern const DropFileFunctions kUsersSysFunctions;

// The line tables, one in each text format's file.
extern const TextLayout kDoorSysLayout;
extern const TextLayout kCallInfoLayout;
extern const TextLayout kChainTxtLayout;
extern const TextLayout kDorInfoLayout;
extern const TextLayout kSfDoorsLayout;
extern const TextLayout kUserInfoLayout;
extern const TextLayout kTriBbsLayout;
extern const TextLayout kDoor32SysLayout;

}  // namespace vistrels
