// The error reporter: the error names, the local report and its pause, the
// error log, and the start-up failures' line for the sysop.
#include "display/error_reporter.h"

#include <algorithm>
#include <map>

#include "display/screen_helpers.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace vistrels {
namespace {

constexpr double kPauseSeconds = 2.0;
constexpr double kPollSeconds = 0.25;
constexpr double kSecondsPerDay = 86400.0;

const std::map<int, std::string>& ErrorNames() {
  static const std::map<int, std::string> names = {
      {1, "NEXT without FOR"},    {2, "Syntax Error"},           {3, "RETURN without GOSUB"},
      {4, "Out of DATA"},         {5, "Illegal Function Call"},  {6, "Overflow"},
      {7, "Out of Memory"},       {9, "Subscript out of range"}, {10, "Duplicate Definition"},
      {11, "Division by Zero"},   {13, "Type Mismatch"},         {14, "Out of String Space"},
      {24, "Device Timeout"},     {26, "FOR without NEXT"},      {29, "WHILE without WEND"},
      {30, "WEND without WHILE"}, {50, "FIELD overflow"},        {52, "Bad File Number"},
      {53, "File not found"},     {54, "Bad File Mode"},         {55, "File already OPEN"},
      {57, "Device I/O Error"},   {58, "File Already Exists"},   {61, "Disk Full"},
      {62, "Input Past End"},     {63, "Bad record number"},     {64, "Bad file name"},
      {68, "Device unavailable"}, {70, "Permission denied"},     {75, "Path/File access error"},
      {76, "Path not found"},
  };
  return names;
}

void ShowOnLocalScreen(Door& door, const std::string& name) {
  ShowErrorBanner(door);
  PcScreen& screen = door.screen();
  screen.SetTextColour(28, 0);
  screen.Write(name.c_str());
  screen.SetTextColour(15, 0);
  screen.Write("  Aborting.......\r\n");
}

// Two seconds for the sysop to read the report; a local key cuts it short.
// It sleeps in short steps rather than waiting for input, which caller bytes
// still queued on the line would end at once.
void Pause(Door& door) {
  door.Present();
  const double start = TimeOfDay(door.clock());
  while (true) {
    if (door.platform.terminal && !door.platform.terminal->ReadKey().empty()) return;
    double elapsed = TimeOfDay(door.clock()) - start;
    if (elapsed < 0) elapsed += kSecondsPerDay;  // midnight passed
    if (elapsed >= kPauseSeconds) return;
    door.clock().Delay(std::min(kPollSeconds, kPauseSeconds - elapsed));
  }
}

void AppendToLog(Door& door, int code, int line) {
  try {
    AppendFile("TREVANE.ERR", ErrorLogLine(code, line, door.clock().Now()) + "\r\n");
  } catch (const RuntimeError&) {
    // The report is on the screen already; a log that cannot be written is let go.
  }
}

[[noreturn]] void EndProgram(Door& door) {
  if (door.startup) door.exit_status = door.startup->status;
  throw ProgramEnd{};
}

}  // namespace

void ShowErrorBanner(Door& door) {
  PcScreen& screen = door.screen();
  screen.ClearWindow();
  screen.Bell();
  DrawBigText(door, "ERROR!", "#", 8, 20, MakeAttribute(31, 4));
  screen.MoveCursor(20, 20);
}

std::string ErrorName(int code) {
  auto found = ErrorNames().find(code);
  return found == ErrorNames().end() ? "Undefined error" : found->second;
}

std::string ErrorLogLine(int code, int line, const LocalTime& when) {
  return "Trevane: ERROR # " + PrintNumber(code) + " in Line" + PrintNumber(line) + " ON " +
         DateText(when) + " AT " + TimeText(when);
}

void LogNotice(Door& door, std::string_view text) {
  LocalTime now = door.clock().Now();
  try {
    AppendFile("TREVANE.ERR", "Trevane: " + std::string(text) + " ON " + DateText(now) + " AT " +
                                  TimeText(now) + "\r\n");
  } catch (const RuntimeError&) {
  }
}

void ReportError(Door& door, int code, int line) {
  ShowOnLocalScreen(door, ErrorName(code));
  Pause(door);
  AppendToLog(door, code, line);
  if (door.startup) {
    const std::string& subject = door.startup->subject;
    TellSysop(door, (subject.empty() ? "" : subject + ": ") + ErrorName(code) + " (error " +
                        std::to_string(code) + ")");
  }
  EndProgram(door);
}

void TellSysop(Door& door, const std::string& text) {
  if (door.tell_sysop) door.tell_sysop("vistrels: " + text);
}

void EndFailedStartup(Door& door, int code, const std::string& text) {
  AppendToLog(door, code, 0);
  TellSysop(door, text);
  EndProgram(door);
}

}  // namespace vistrels
