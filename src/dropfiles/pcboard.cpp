#include "dropfiles/pcboard.h"

#include <algorithm>

#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_io.h"
#include "dropfiles/text_lines.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vistrels {
namespace {

constexpr int kFileNotFound = 53;
constexpr int kInputPastEnd = 62;
constexpr int kBadRecordNumber = 63;
constexpr double kPcboardSysErrorPause = 4;

int LocationOf(const CallerRecord& caller) {
  return caller.drop_file_format == kPcboardSys ? kPcboardSysCheck : 0;
}

// The path with its last `length` characters replaced.
std::string ReplaceEnd(const std::string& path, size_t length, std::string_view end) {
  return path.substr(0, path.size() - std::min(length, path.size())) + std::string(end);
}

// USERS.SYS sits beside the PCBOARD.SYS and PCBOARD.DAT of its node.
std::string BesideUsersSys(const CallerRecord& caller, std::string_view name) {
  return ReplaceEnd(caller.drop_file_path, 9, name);
}

std::string PcboardDatPath(const CallerRecord& caller, const Environment& environment) {
  std::string path = environment.GetOr("PCBDAT");
  if (!path.empty()) return path;
  if (caller.drop_file_format == kPcboardSys)
    return ReplaceEnd(Trim(caller.drop_file_path), 3, "DAT");
  return BesideUsersSys(caller, "PCBOARD.DAT");
}

std::string RequiredFile(const std::string& path, int location) {
  std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) throw RuntimeError(kFileNotFound, location);
  return *bytes;
}

void ReadPcboardDat(CallerRecord& caller, const Environment& environment) {
  std::string bytes = RequiredFile(PcboardDatPath(caller, environment), LocationOf(caller));
  caller.carried.users_file_path = ParsePcboardDat(bytes);
}

int64_t UsersRecordOffset(const CallerRecord& caller) {
  int16_t number = caller.carried.user_record_number;
  if (number < 1) throw RuntimeError(kBadRecordNumber, LocationOf(caller));
  return int64_t{number - 1} * static_cast<int64_t>(kUsersRecordSize);
}

// A record the USERS file does not hold whole is a user record number the
// BBS got wrong: reported rather than made up from blanks.
void ReadUsersRecord(CallerRecord& caller) {
  int64_t offset = UsersRecordOffset(caller);
  std::string bytes = RequiredFile(caller.carried.users_file_path, LocationOf(caller));
  if (offset + static_cast<int64_t>(kUsersRecordSize) > static_cast<int64_t>(bytes.size()))
    throw RuntimeError(kInputPastEnd, LocationOf(caller));
  ParseUsersRecord(std::string_view(bytes).substr(offset, kUsersRecordSize), caller);
}

void WriteUsersRecord(const CallerRecord& caller, const std::string& image) {
  int64_t offset = UsersRecordOffset(caller);
  if (!FileExists(caller.carried.users_file_path)) throw RuntimeError(kFileNotFound);
  WriteFileAt(caller.carried.users_file_path, offset, image);
}

}  // namespace

void ReadPcboardSys(CallerRecord& caller, const DropFileContext& context) {
  std::string bytes = LoadDropFile(caller.drop_file_path, kPcboardSysCheck);
  ParsePcboardSys(bytes, caller, kPcboardSys);
  ReadPcboardDat(caller, context.environment);
  ReadUsersRecord(caller);
}

void ReadUsersSys(CallerRecord& caller, const DropFileContext& context) {
  caller.drop_file_format = kUsersSys;
  std::optional<std::string> pcboard_sys = ReadFileBytes(BesideUsersSys(caller, "PCBOARD.SYS"));
  if (!pcboard_sys || pcboard_sys->size() < kPcboardSysSize)
    throw DropFileEndsProgram{"Error reading PCBOARD.SYS", kPcboardSysErrorPause};
  ParsePcboardSys(*pcboard_sys, caller, kUsersSys);
  ReadPcboardDat(caller, context.environment);
  ReadUsersRecord(caller);
  ParseUsersSys(RequiredFile(caller.drop_file_path, 0), caller);
}

void WritePcboardSys(const CallerRecord& caller) {
  std::string users_record = SerialiseUsersRecord(caller);
  WriteUsersRecord(caller, users_record);
  WriteFileAt(caller.drop_file_path, 0, SerialisePcboardSys(caller));
}

void WriteUsersSys(const CallerRecord& caller, const LocalTime& now) {
  std::string users_record = SerialiseUsersRecord(caller);
  std::string users_sys = SerialiseUsersSys(caller, now);
  WriteUsersRecord(caller, users_record);
  WriteFileAt(BesideUsersSys(caller, "PCBOARD.SYS"), 0, SerialisePcboardSys(caller));
  WriteFileAt(caller.drop_file_path, 0, users_sys);
}

}  // namespace vistrels
