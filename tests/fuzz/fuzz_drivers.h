#pragma once
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/drop_file.h"
#include "dropfiles/drop_file_formats.h"
#include "platform/errors.h"

// One driver per drop-file reader: the bytes through the pure parse and, for
// formats that are written back, the pure serialise. Shared by the libFuzzer
// targets and by the corpus regression test. The failures a reader reports
// on purpose are caught; anything else (a crash, a stray exception, an image
// of the wrong size) is a finding.

namespace vistrels::fuzz {

struct FuzzDriver {
  const char* name;
  void (*run)(std::string_view bytes);
};

inline const LocalTime kFuzzNow{1996, 3, 1, 10, 5, 0, 0.0};

template <typename Body>
void IgnoringReportedFailures(Body body) {
  try {
    body();
  } catch (const RuntimeError&) {
  } catch (const DropFileEndsProgram&) {
  }
}

inline void RequireSize(const std::string& image, size_t size) {
  if (image.size() != size) std::abort();
}

template <void (*Parse)(std::string_view, CallerRecord&, const LocalTime&),
          std::string (*Serialise)(const CallerRecord&)>
void RunTimedText(std::string_view bytes) {
  IgnoringReportedFailures([&] {
    CallerRecord caller;
    caller.drop_file_path = "C:\\BBS\\DORINFO1.DEF";
    Parse(bytes, caller, kFuzzNow);
    if constexpr (Serialise != nullptr) Serialise(caller);
  });
}

template <void (*Parse)(std::string_view, CallerRecord&),
          std::string (*Serialise)(const CallerRecord&)>
void RunText(std::string_view bytes) {
  IgnoringReportedFailures([&] {
    CallerRecord caller;
    Parse(bytes, caller);
    if constexpr (Serialise != nullptr) Serialise(caller);
  });
}

// PCBoard input: the PCBOARD.SYS record first, then the USERS record, then
// (format 2) the USERS.SYS record; short inputs give short records.
inline void RunPcboard(std::string_view bytes, DropFileFormat format) {
  std::string_view pcboard_sys = bytes.substr(0, kPcboardSysSize);
  bytes.remove_prefix(pcboard_sys.size());
  std::string_view users_record = bytes.substr(0, kUsersRecordSize);
  bytes.remove_prefix(users_record.size());
  IgnoringReportedFailures([&] {
    CallerRecord caller;
    ParsePcboardSys(pcboard_sys, caller, format);
    ParseUsersRecord(users_record, caller);
    if (format == kUsersSys) ParseUsersSys(bytes, caller);
    RequireSize(SerialisePcboardSys(caller), kPcboardSysSize);
    if (format == kUsersSys) RequireSize(SerialiseUsersSys(caller, kFuzzNow), kUsersSysSize);
    RequireSize(SerialiseUsersRecord(caller), kUsersRecordSize);
  });
}

inline void RunPcboardSys(std::string_view bytes) { RunPcboard(bytes, kPcboardSys); }
inline void RunUsersSys(std::string_view bytes) { RunPcboard(bytes, kUsersSys); }
inline void RunPcboardDat(std::string_view bytes) {
  IgnoringReportedFailures([&] { ParsePcboardDat(bytes); });
}

/// Every reader's driver, by the name of its corpus directory.
inline const std::vector<FuzzDriver>& FuzzDrivers() {
  static const std::vector<FuzzDriver> drivers = {
      {"door_sys", RunTimedText<ParseDoorSys, SerialiseDoorSys>},
      {"callinfo", RunText<ParseCallInfo, SerialiseCallInfo>},
      {"chain_txt", RunText<ParseChainTxt, nullptr>},
      {"dorinfo", RunTimedText<ParseDorInfo, SerialiseDorInfo>},
      {"sfdoors", RunTimedText<ParseSfDoors, SerialiseSfDoors>},
      {"userinfo", RunText<ParseUserInfo, SerialiseUserInfo>},
      {"gtuser", RunTimedText<ParseGtUser, nullptr>},
      {"tribbs", RunTimedText<ParseTriBbs, SerialiseTriBbs>},
      {"pcboard_sys", RunPcboardSys},
      {"users_sys", RunUsersSys},
      {"pcboard_dat", RunPcboardDat},
  };
  return drivers;
}

/// The driver of that name; aborts on an unknown name.
inline void (*DriverNamed(std::string_view name))(std::string_view) {
  for (const FuzzDriver& driver : FuzzDrivers())
    if (name == driver.name) return driver.run;
  std::abort();
}

}  // namespace vistrels::fuzz
