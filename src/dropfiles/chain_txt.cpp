// CHAIN.TXT: 29 lines, read only (the BBS keeps its own).
#include "dropfiles/drop_file_registry.h"
#include "dropfiles/field_rules.h"
#include "dropfiles/text_lines.h"

namespace vistrels {
namespace {

// CHAIN.TXT counts time in seconds; the record keeps minutes.
int16_t MinutesFromSeconds(const std::string& line) { return ClampToInt16(TextToInt32(line) / 60); }

constexpr FieldRule kColourIfOne =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      if (Contains(line, "1")) caller.colour_flag = true;
    });

// Line 15 is 1 for a remote caller.
constexpr FieldRule kRemoteFlag =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.local_flag = TextToInt16(line) != 1;
    });

constexpr FieldRule kSecondsAllowed =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.time_allowed = MinutesFromSeconds(line);
    });

constexpr FieldRule kSecondsOn =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.minutes_on = MinutesFromSeconds(line);
    });

// "KB" (keyboard) in the speed line is a local call.
constexpr FieldRule kKeyboardIsLocal =
    ReadOnly([](const std::string& line, CallerRecord& caller, const LineReadContext&) {
      caller.baud_rate = Contains(line, "KB") ? "LOCAL" : line;
    });

constexpr LineRow kRows[] = {
    {1, kUserRecordNumber}, {2, kAlias},         {3, kUserName},
    {8, kLastCallDate},     {10, kPageLength},   {11, kSecurityLevel},
    {14, kColourIfOne},     {15, kRemoteFlag},   {16, kSecondsAllowed},
    {20, kKeyboardIsLocal}, {21, kComPort},      {22, kBbsName},
    {24, kLogonSecond},     {25, kSecondsOn},    {26, kUploadK},
    {27, kUploads},         {28, kDownloadK},    {29, kDownloads},
    {kNoLine, kDisplayOn},  {kNoLine, kNodeOne},
};

}  // namespace

const TextLayout kChainTxtLayout{29, true, false, kRows};

}  // namespace vistrels
