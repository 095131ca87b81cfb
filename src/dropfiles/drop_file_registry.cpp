// The table of drop-file formats and the lookups over it.
#include "dropfiles/drop_file_registry.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

using enum NameMatch;
using enum NodeSource;

// Tested in this order; the first name that matches selects the format.
// clang-format off
const DropFileFormatRow kFormats[] = {
    // code, key, name, as the error screen lists it, check location, line table, functions,
    // where the node number is if not in it, the PCBoard sysop flag
    {kPcboardSys, "pcboard_sys", {"PCBOARD.SYS", kEnd}, {"PCBOARD.SYS", 2}, 50, nullptr,
     kPcboardSysFunctions, kNodeInFile, SysopFlag::kPcboard},
    {kUsersSys, "users_sys", {"USERS.SYS", kEnd}, {"USERS.SYS", 1}, 0, nullptr,
     kUsersSysFunctions, kNodeInFile, SysopFlag::kPcboard},
    {kDoorSys, "door_sys", {"DOOR.SYS", kEnd}, {"DOOR.SYS", 3}, 30, &kDoorSysLayout,
     kTextWrittenBack},
    {kCallInfo, "callinfo", {"CALLINFO.BBS", kEnd}, {"CALLINFO.BBS", 4}, 20, &kCallInfoLayout,
     kTextWrittenBack},
    {kChainTxt, "chain_txt", {"CHAIN.TXT", kEnd}, {"CHAIN.TXT", 8}, 130, &kChainTxtLayout,
     kTextReadOnly, kNoNode},
    {kDorInfo, "dorinfo", {"DORINFO", kInLast12}, {"DORINFOx.DEF", 6}, 40, &kDorInfoLayout,
     kTextWrittenBack},
    {kSfDoors, "sfdoors", {"SFDOORS.DAT", kEnd}, {"SFDOORS.DAT", 7}, 120, &kSfDoorsLayout,
     kTextWrittenBack},
    {kUserInfo, "userinfo", {"USERINFO.DAT", kEnd}, {"USERINFO.DAT", 5}, 75, &kUserInfoLayout,
     kUserInfoFunctions},
    {kGtUser, "gtuser", {"GTUSER.BBS", kEnd}, {"GTUSER.BBS", 9}, 45, nullptr,
     kGtUserFunctions, kNodeInConfiguration},
    {kTriBbs, "tribbs", {"TRIBBS.SYS", kEnd}, {"TRIBBS.SYS", 10}, 73, &kTriBbsLayout,
     kTextWrittenBack},
    {kDoor32Sys, "door32_sys", {"DOOR32.SYS", kEnd}, {"DOOR32.SYS", 11}, 32, &kDoor32SysLayout,
     kTextReadOnly},
};
// clang-format on

bool NameMatches(const DropFileName& name, std::string_view upper_path) {
  // A suffix test, not a file-name test: the directory is never split off, so a path ending in
  // MYDOOR.SYS also selects DOOR.SYS.
  if (name.match == kEnd) return EndsWith(upper_path, name.text);
  // The min keeps the start from wrapping below zero on a path shorter than 12 characters. For
  // C:\BBS\DORINFO1.DEF the last 12 are DORINFO1.DEF, so the digit and extension after DORINFO do
  // not matter.
  return Contains(upper_path.substr(upper_path.size() - std::min<size_t>(12, upper_path.size())),
                  name.text);
}

// For callers that cannot go on without a row: a code without one becomes a run-time error instead
// of a null pointer.
const DropFileFormatRow& FormatOrThrow(int code) {
  const DropFileFormatRow* format = FormatOfCode(code);
  if (!format) throw RuntimeError(ErrorNumber::kIllegalFunctionCall);
  return *format;
}

}  // namespace

std::span<const DropFileFormatRow> DropFileFormats() { return kFormats; }

// The table's names are upper case, so the path must be upper-cased before the comparison.
const DropFileFormatRow* FormatForPath(std::string_view path) {
  std::string upper_path = UpperCase(path);
  for (const DropFileFormatRow& format : kFormats)
    if (NameMatches(format.name, upper_path)) return &format;
  return nullptr;
}

// Takes a plain int, so a record's code can be looked up even when it names no format; callers
// must test for nullptr.
const DropFileFormatRow* FormatOfCode(int code) {
  for (const DropFileFormatRow& format : kFormats)
    if (format.code == code) return &format;
  return nullptr;
}

std::vector<std::string_view> NamesAsListed() {
  std::vector<const DropFileFormatRow*> listed;
  for (const DropFileFormatRow& format : kFormats) listed.push_back(&format);
  // Sorts pointers by listed place and leaves the table alone, since its order decides which name
  // matches first. USERS.SYS (place 1) thus comes before PCBOARD.SYS (place 2).
  std::ranges::sort(listed, {},
                    [](const DropFileFormatRow* format) { return format->listed.place; });
  std::vector<std::string_view> names;
  // The views point at the table's string literals, so they stay valid after the local vector is
  // gone.
  for (const DropFileFormatRow* format : listed) names.emplace_back(format->listed.text);
  return names;
}

bool HoldsPcboardSysopFlag(int code) {
  const DropFileFormatRow* format = FormatOfCode(code);
  return format && format->sysop_flag == SysopFlag::kPcboard;
}

bool GivesNode(const DropFileFormatRow& format,
               const std::vector<std::string>* configuration_lines) {
  switch (format.node) {
    case kNodeInFile: return true;
    case kNoNode: return false;
    // The node is the second remaining configuration line, so one line is not enough. Ask before
    // ReadDropFile, whose GTUSER.BBS reader erases up to two lines from this same vector.
    case kNodeInConfiguration: return configuration_lines && configuration_lines->size() > 1;
  }
  return false;
}

void ReadDropFile(DropFileFormat code, CallerRecord& caller, const DropFileContext& context) {
  const DropFileFormatRow& format = FormatOrThrow(code);
  // The row is passed along because several formats share one set of functions, which find their
  // line table and error location in it.
  format.functions.read(format, caller, context);
}

// Takes no configuration lines, so for GTUSER.BBS the com port and node number stay as the caller
// set them.
void ParseDropFile(DropFileFormat code, std::string_view bytes, CallerRecord& caller,
                   const LocalTime& now) {
  const DropFileFormatRow& format = FormatOrThrow(code);
  format.functions.parse(format, bytes, caller, now);
}

std::string SerialiseDropFile(const CallerRecord& caller, const LocalTime& now) {
  const DropFileFormatRow& format = FormatOrThrow(caller.drop_file_format);
  // A read-only format gives an empty image, while an unknown code has already thrown above.
  if (!format.functions.serialise) return "";
  return format.functions.serialise(format, caller, now);
}

bool WriteDropFile(const CallerRecord& caller, const CallState& live, const LocalTime& now) {
  const DropFileFormatRow* format = FormatOfCode(caller.drop_file_format);
  if (!format) return false;
  // The live state is merged into the record handed to the writer only when there is a writer; a
  // read-only format falls through to true.
  if (format->functions.write)
    format->functions.write(*format, RecordToWriteBack(caller, live), now);
  return true;
}

}  // namespace vistrels
