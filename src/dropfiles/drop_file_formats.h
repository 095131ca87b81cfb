#pragma once
#include <string>
#include <string_view>

#include "dropfiles/caller_record.h"
#include "platform/clock.h"

// Each drop-file format as a pure parse of the file's bytes into the caller
// record and a pure serialise of the record into the bytes written back.
// Nothing here touches a file; the readers and writers wrap these.
// A parse sets the format code; it throws RuntimeError only where the door
// reports a failure (a com-port line under three characters: error 5).

namespace vistrels {

/// Where each reader reports a failure: the location of its drop-file check,
/// also the line number of its run-time errors.
enum CheckLocation : int {
  kCallInfoCheck = 20,
  kDoorSysCheck = 30,
  kDorInfoCheck = 40,
  kGtUserCheck = 45,
  kPcboardSysCheck = 50,
  kTriBbsCheck = 73,
  kUserInfoCheck = 75,
  kSfDoorsCheck = 120,
  kChainTxtCheck = 130,
};

/// DOOR.SYS (format 3). `now` gives the logon time when line 44 is empty.
void ParseDoorSys(std::string_view bytes, CallerRecord& caller, const LocalTime& now);
/// DOOR.SYS of 32, 33 or 52 lines, by which directories it carries.
std::string SerialiseDoorSys(const CallerRecord& caller);

/// CALLINFO.BBS (format 4).
void ParseCallInfo(std::string_view bytes, CallerRecord& caller);
/// CALLINFO.BBS, always 36 lines.
std::string SerialiseCallInfo(const CallerRecord& caller);

/// CHAIN.TXT (format 5); it has no writer.
void ParseChainTxt(std::string_view bytes, CallerRecord& caller);

/// DORINFOx.DEF (format 6). The node number comes from the digit in
/// caller.drop_file_path; `now` gives the logon time.
void ParseDorInfo(std::string_view bytes, CallerRecord& caller, const LocalTime& now);
/// DORINFOx.DEF of 12 lines, 13 when its line 13 was not empty.
std::string SerialiseDorInfo(const CallerRecord& caller);

/// SFDOORS.DAT (format 7). `now` gives the logon time and last call date.
void ParseSfDoors(std::string_view bytes, CallerRecord& caller, const LocalTime& now);
/// SFDOORS.DAT of 32 lines, 33 when its line 33 was not empty.
std::string SerialiseSfDoors(const CallerRecord& caller);

/// USERINFO.DAT (format 8), over what the DOOR.SYS beside it gave.
void ParseUserInfo(std::string_view bytes, CallerRecord& caller);
/// USERINFO.DAT, 19 lines.
std::string SerialiseUserInfo(const CallerRecord& caller);

/// GTUSER.BBS (format 9): one line of words. Throws RuntimeError(62) when
/// the file holds no line. `now` gives the minutes since logon.
void ParseGtUser(std::string_view bytes, CallerRecord& caller, const LocalTime& now);

/// TRIBBS.SYS (format 10), lines not trimmed. `now` gives the logon time.
void ParseTriBbs(std::string_view bytes, CallerRecord& caller, const LocalTime& now);
/// TRIBBS.SYS, 18 lines.
std::string SerialiseTriBbs(const CallerRecord& caller);

/// Record sizes of the PCBoard files.
inline constexpr size_t kPcboardSysSize = 128;
inline constexpr size_t kUsersRecordSize = 400;
inline constexpr size_t kUsersSysSize = 258;

/// PCBOARD.SYS for format 1 or 2 (format code set). A record shorter than
/// 128 bytes is read as far as it goes and the rest as a blank record (blank
/// text, zero numbers); the image kept is always 128 bytes. Throws
/// DropFileEndsProgram (silent) when the connect speed is blank.
void ParsePcboardSys(std::string_view bytes, CallerRecord& caller, DropFileFormat format);
/// The PCBOARD.SYS image with the fields of `caller.drop_file_format` replaced.
std::string SerialisePcboardSys(const CallerRecord& caller);

/// The users file path: line 29 of PCBOARD.DAT, as read. Throws
/// RuntimeError(62) when the file has fewer than 119 lines.
std::string ParsePcboardDat(std::string_view bytes);

/// The caller's record of the PCBoard USERS file, for format 1 or 2 (as
/// caller.drop_file_format says); short records are completed as blank.
void ParseUsersRecord(std::string_view record, CallerRecord& caller);
/// The USERS record image with its write-back fields replaced. Throws
/// RuntimeError(5) when the security level or page length does not fit a byte.
std::string SerialiseUsersRecord(const CallerRecord& caller);

/// USERS.SYS (format 2); short records are completed with zero bytes.
void ParseUsersSys(std::string_view record, CallerRecord& caller);
/// The USERS.SYS image with its write-back fields replaced; `now` is the
/// time of the write. Throws RuntimeError(5) for a page length that does not fit a byte.
std::string SerialiseUsersSys(const CallerRecord& caller, const LocalTime& now);

}  // namespace vistrels
