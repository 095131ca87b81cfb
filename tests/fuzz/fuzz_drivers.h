#pragma once
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/drop_file_formats.h"
#include "dropfiles/drop_file_registry.h"
#include "fuzz/input_drivers.h"
#include "platform/errors.h"

// One driver per drop-file format of the registry, one for PCBOARD.DAT (and
// those of input_drivers.h, for what callers and monitors send):
// the bytes through the format's pure parse and, for formats that are written
// back, its pure serialise. Shared by the libFuzzer target and by the corpus
// regression test. The failures a reader reports on purpose are caught;
// anything else (a crash, a stray exception, a record image of the wrong
// size) is a finding.

namespace vistrels::fuzz {

struct FuzzDriver {
  std::string name;  // the corpus directory
  void (*run)(const DropFileFormatRow* format, std::string_view bytes);
  const DropFileFormatRow* format;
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

// The PCBoard images always come back whole.
inline size_t WrittenSize(DropFileFormat code) {
  if (code == kPcboardSys) return kPcboardSysSize + kUsersRecordSize;
  if (code == kUsersSys) return kPcboardSysSize + kUsersRecordSize + kUsersSysSize;
  return 0;
}

inline void RunFormat(const DropFileFormatRow* format, std::string_view bytes) {
  IgnoringReportedFailures([&] {
    CallerRecord caller;
    caller.drop_file_path = "C:\\BBS\\DORINFO1.DEF";
    format->functions.parse(*format, bytes, caller, kFuzzNow);
    if (!format->functions.serialise) return;
    std::string written = format->functions.serialise(*format, caller, kFuzzNow);
    size_t size = WrittenSize(format->code);
    if (size != 0 && written.size() != size) std::abort();
  });
}

inline void RunPcboardDat(const DropFileFormatRow*, std::string_view bytes) {
  IgnoringReportedFailures([&] { ParsePcboardDat(bytes); });
}

/// Every driver, by the name of its corpus directory.
inline const std::vector<FuzzDriver>& FuzzDrivers() {
  static const std::vector<FuzzDriver> drivers = [] {
    std::vector<FuzzDriver> all;
    for (const DropFileFormatRow& format : DropFileFormats())
      all.push_back({format.key, RunFormat, &format});
    all.push_back({"pcboard_dat", RunPcboardDat, nullptr});
    all.push_back({"caller_input", RunCallerInput, nullptr});
    all.push_back({"rlogin_input", RunRloginInput, nullptr});
    all.push_back({"monitor_frames", RunMonitorFrames, nullptr});
    return all;
  }();
  return drivers;
}

/// The driver of that name; aborts on an unknown name.
inline const FuzzDriver& DriverNamed(std::string_view name) {
  for (const FuzzDriver& driver : FuzzDrivers())
    if (name == driver.name) return driver;
  std::abort();
}

}  // namespace vistrels::fuzz
