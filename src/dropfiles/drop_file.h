// What the drop-file readers need and how they fail, and the write-back.
#pragma once
#include <string>
#include <vector>

#include "dropfiles/call_state.h"
#include "dropfiles/caller_record.h"
#include "platform/clock.h"

namespace vistrels {

/// What a reader may need besides the record: the clock and the BBS's
/// settings.
struct DropFileContext {
  LocalTime now;
  /// PCBDAT: the PCBOARD.DAT the BBS names; "" for the one beside the drop file.
  std::string pcboard_dat;
  /// The configuration lines after the door's four, for a format that takes
  /// some of them (GTUSER.BBS takes the next two); nullptr when there are none.
  std::vector<std::string>* configuration_lines = nullptr;
};

/// The drop file (or a companion it needs) is missing: the door shows
/// "Error reading System File!!" and reports error 53 at this location.
struct DropFileMissing {
  int location;
  std::string path;  // the file that is missing
};

/// The reader ends the program without an error report: with a local
/// message and pause ("Error reading PCBOARD.SYS", 4 s) or silently
/// (an empty message, as for a blank PCBOARD.SYS connect speed).
struct DropFileEndsProgram {
  std::string message;
  double pause_seconds = 0;
};

/// Writes the record back with the writer of its format, the call's live
/// state (the counters as last counted, the sysop's switches, the colour and
/// ANSI flags) over the values read. Returns false when
/// the format code names no drop file (nothing read); formats without a
/// writer (CHAIN.TXT, GTUSER.BBS, DOOR32.SYS) return true and write nothing.
/// Throws RuntimeError on a file error or a value that does not fit.
bool WriteDropFile(const CallerRecord& caller, const CallState& live, const LocalTime& now);

}  // namespace vistrels
