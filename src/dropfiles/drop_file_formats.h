// The PCBoard file images (PCBOARD.SYS, the USERS record, USERS.SYS,
// PCBOARD.DAT) parsed and serialised.
#pragma once
#include <string>
#include <string_view>

#include "dropfiles/caller_record.h"
#include "dropfiles/text_lines.h"
#include "platform/clock.h"

// The PCBoard records as pure parses of their bytes into the caller record
// and pure serialises of the record into the images written back. Nothing
// here touches a file; the PCBoard readers and writers wrap these.

namespace vistrels {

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
inline constexpr size_t kPcboardDatLines = 119;
std::string ParsePcboardDat(std::string_view bytes);
std::string UsersPathOf(const TextLines& lines);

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
