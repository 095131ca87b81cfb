#pragma once
#include <string>

#include "dropfiles/caller_record.h"
#include "platform/clock.h"
#include "platform/environment.h"

namespace vistrels {

/// What a reader may need besides the record: the clock and the environment.
struct DropFileContext {
  LocalTime now;
  const Environment& environment;
};

/// The drop file (or a companion it needs) is missing: the door shows
/// "Error reading System File!!" and reports error 53 at this location.
struct DropFileMissing {
  int location;
};

/// The reader ends the program without an error report: with a local
/// message and pause ("Error reading PCBOARD.SYS", 4 s) or silently
/// (an empty message, as for a blank PCBOARD.SYS connect speed).
struct DropFileEndsProgram {
  std::string message;
  double pause_seconds = 0;
};

// Readers. Each uses caller.drop_file_path, fills the record and sets the
// format code. Failures: DropFileMissing, DropFileEndsProgram, RuntimeError.
void ReadPcboardSys(CallerRecord& caller, const DropFileContext& context);
void ReadUsersSys(CallerRecord& caller, const DropFileContext& context);
void ReadDoorSys(CallerRecord& caller, const DropFileContext& context);
void ReadCallInfo(CallerRecord& caller, const DropFileContext& context);
void ReadChainTxt(CallerRecord& caller, const DropFileContext& context);
void ReadDorInfo(CallerRecord& caller, const DropFileContext& context);
void ReadSfDoors(CallerRecord& caller, const DropFileContext& context);
void ReadUserInfo(CallerRecord& caller, const DropFileContext& context);
void ReadGtUser(CallerRecord& caller, const DropFileContext& context);
void ReadTriBbs(CallerRecord& caller, const DropFileContext& context);

/// Writes the record back with the writer of its format. Returns false when
/// the format code names no drop file (nothing read); formats without a
/// writer (CHAIN.TXT, GTUSER.BBS) return true and write nothing.
/// Throws RuntimeError on a file error or a value that does not fit.
bool WriteDropFile(const CallerRecord& caller, const LocalTime& now);

}  // namespace vistrels
