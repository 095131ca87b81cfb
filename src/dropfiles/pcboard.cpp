// The PCBoard readers and writers: PCBOARD.SYS or USERS.SYS with PCBOARD.DAT
// and the caller's record of the USERS file, read and written in place.
#include <algorithm>

#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/drop_file_registry.h"
#include "files/file_chunks.h"
#include "files/files.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

constexpr double kPcboardSysErrorPause = 4;

// USERS.SYS has no check location of its own: its failures report 0.
int LocationOf(const CallerRecord& caller) {
  return FormatOfCode(caller.drop_file_format)->check_location;
}

// The path with its last `length` characters replaced.
std::string ReplaceEnd(const std::string& path, size_t length, std::string_view end) {
  return path.substr(0, path.size() - std::min(length, path.size())) + std::string(end);
}

// USERS.SYS sits beside the PCBOARD.SYS and PCBOARD.DAT of its node.
std::string BesideUsersSys(const CallerRecord& caller, std::string_view name) {
  return ReplaceEnd(caller.drop_file_path, 9, name);
}

std::string PcboardDatPath(const CallerRecord& caller, const std::string& named) {
  if (!named.empty()) return named;
  if (caller.drop_file_format == kPcboardSys)
    return ReplaceEnd(Trim(caller.drop_file_path), 3, "DAT");
  return BesideUsersSys(caller, "PCBOARD.DAT");
}

// Up to `length` bytes of a file the reader cannot do without.
std::string RequiredBytes(const std::string& path, int64_t offset, size_t length, int location) {
  std::optional<std::string> bytes = ReadFileRange(path, offset, length);
  if (!bytes) throw RuntimeError(ErrorNumber::kFileNotFound, location);
  return *bytes;
}

void ReadPcboardDat(CallerRecord& caller, const std::string& named) {
  TextLineLoop loop(kPcboardDatLines, false);
  bool found = ReadFileChunks(PcboardDatPath(caller, named),
                              [&](std::string_view piece) { return loop.Feed(piece); });
  if (!found) throw RuntimeError(ErrorNumber::kFileNotFound, LocationOf(caller));
  caller.carried.users_file_path = UsersPathOf(loop.Finish());
}

int64_t UsersRecordOffset(const CallerRecord& caller) {
  int16_t number = caller.carried.user_record_number;
  if (number < 1) throw RuntimeError(ErrorNumber::kBadRecordNumber, LocationOf(caller));
  return int64_t{number - 1} * static_cast<int64_t>(kUsersRecordSize);
}

// A record the USERS file does not hold whole is a user record number the
// BBS got wrong: reported rather than made up from blanks.
void ReadUsersRecord(CallerRecord& caller) {
  int64_t offset = UsersRecordOffset(caller);
  std::string record =
      RequiredBytes(caller.carried.users_file_path, offset, kUsersRecordSize, LocationOf(caller));
  if (record.size() < kUsersRecordSize)
    throw RuntimeError(ErrorNumber::kInputPastEnd, LocationOf(caller));
  ParseUsersRecord(record, caller);
}

void WriteUsersRecord(const CallerRecord& caller, const std::string& image) {
  int64_t offset = UsersRecordOffset(caller);
  if (!FileExists(caller.carried.users_file_path)) throw RuntimeError(ErrorNumber::kFileNotFound);
  WriteFileAt(caller.carried.users_file_path, offset, image);
}

void ReadPcboardSys(const DropFileFormatRow& format, CallerRecord& caller,
                    const DropFileContext& context) {
  std::string bytes = LoadDropFile(caller.drop_file_path, format.check_location, kPcboardSysSize);
  ParsePcboardSys(bytes, caller, kPcboardSys);
  ReadPcboardDat(caller, context.pcboard_dat);
  ReadUsersRecord(caller);
}

void ReadUsersSys(const DropFileFormatRow&, CallerRecord& caller, const DropFileContext& context) {
  caller.drop_file_format = kUsersSys;
  std::optional<std::string> pcboard_sys =
      ReadFileRange(BesideUsersSys(caller, "PCBOARD.SYS"), 0, kPcboardSysSize);
  if (!pcboard_sys || pcboard_sys->size() < kPcboardSysSize)
    throw DropFileEndsProgram{"Error reading PCBOARD.SYS", kPcboardSysErrorPause};
  ParsePcboardSys(*pcboard_sys, caller, kUsersSys);
  ReadPcboardDat(caller, context.pcboard_dat);
  ReadUsersRecord(caller);
  ParseUsersSys(RequiredBytes(caller.drop_file_path, 0, kUsersSysSize, 0), caller);
}

void WritePcboardSys(const DropFileFormatRow&, const CallerRecord& caller, const LocalTime&) {
  std::string users_record = SerialiseUsersRecord(caller);
  WriteUsersRecord(caller, users_record);
  WriteFileAt(caller.drop_file_path, 0, SerialisePcboardSys(caller));
}

void WriteUsersSys(const DropFileFormatRow&, const CallerRecord& caller, const LocalTime& now) {
  std::string users_record = SerialiseUsersRecord(caller);
  std::string users_sys = SerialiseUsersSys(caller, now);
  WriteUsersRecord(caller, users_record);
  WriteFileAt(BesideUsersSys(caller, "PCBOARD.SYS"), 0, SerialisePcboardSys(caller));
  WriteFileAt(caller.drop_file_path, 0, users_sys);
}

// The pure forms take and give the records one after the other: PCBOARD.SYS,
// the USERS record, then (USERS.SYS) the USERS.SYS record; short input gives
// short records, completed as the parses complete them.
void ParseRecords(const DropFileFormatRow& format, std::string_view bytes, CallerRecord& caller,
                  const LocalTime&) {
  std::string_view pcboard_sys = bytes.substr(0, kPcboardSysSize);
  bytes.remove_prefix(pcboard_sys.size());
  std::string_view users_record = bytes.substr(0, kUsersRecordSize);
  bytes.remove_prefix(users_record.size());
  ParsePcboardSys(pcboard_sys, caller, format.code);
  ParseUsersRecord(users_record, caller);
  if (format.code == kUsersSys) ParseUsersSys(bytes, caller);
}

std::string SerialiseRecords(const DropFileFormatRow& format, const CallerRecord& caller,
                             const LocalTime& now) {
  std::string users_record = SerialiseUsersRecord(caller);
  std::string users_sys = format.code == kUsersSys ? SerialiseUsersSys(caller, now) : "";
  return SerialisePcboardSys(caller) + users_record + users_sys;
}

}  // namespace

const DropFileFunctions kPcboardSysFunctions{ReadPcboardSys, WritePcboardSys, ParseRecords,
                                             SerialiseRecords};
const DropFileFunctions kUsersSysFunctions{ReadUsersSys, WriteUsersSys, ParseRecords,
                                           SerialiseRecords};

}  // namespace vistrels
