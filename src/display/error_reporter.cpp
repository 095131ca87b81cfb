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

void ShowOnLocalScreen(Output& out, const std::string& name) {
  ShowErrorBanner(out);
  PcScreen& screen = out.screen;
  screen.SetTextColour(28, 0);
  screen.Write(name.c_str());
  screen.SetTextColour(15, 0);
  screen.Write("  Aborting.......\r\n");
}

// Two seconds for the sysop to read the report; a local key cuts it short.
// It sleeps in short steps rather than waiting for input, which caller bytes
// still queued on the line would end at once.
void Pause(Output& out) {
  out.Present();
  const double start = TimeOfDay(out.clock);
  while (true) {
    if (out.terminal && !out.terminal->ReadKey().empty()) return;
    double elapsed = SecondsBetween(start, TimeOfDay(out.clock));
    if (elapsed >= kPauseSeconds) return;
    out.clock.Delay(std::min(kPollSeconds, kPauseSeconds - elapsed));
  }
}

void AppendToLog(const Clock& clock, int code, int line) {
  try {
    AppendFile("TREVANE.ERR", ErrorLogLine(code, line, clock.Now()) + "\r\n");
  } catch (const RuntimeError&) {
    // The report is on the screen already; a log that cannot be written is let go.
  }
}

[[noreturn]] void EndProgram(ExitReport& report) {
  if (report.startup) report.exit_status = report.startup->status;
  throw ProgramEnd{};
}

}  // namespace

void ShowErrorBanner(Output& out) {
  PcScreen& screen = out.screen;
  screen.ClearWindow();
  screen.Bell();
  DrawBigText(out, "ERROR!", "#", 8, 20, MakeAttribute(31, 4));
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

void LogNotice(const Clock& clock, std::string_view text) {
  LocalTime now = clock.Now();
  try {
    AppendFile("TREVANE.ERR", "Trevane: " + std::string(text) + " ON " + DateText(now) + " AT " +
                                  TimeText(now) + "\r\n");
  } catch (const RuntimeError&) {
  }
}

void ReportError(Output& out, ExitReport& report, int code, int line) {
  ShowOnLocalScreen(out, ErrorName(code));
  Pause(out);
  AppendToLog(out.clock, code, line);
  if (report.startup) {
    const std::string& subject = report.startup->subject;
    TellSysop(report, (subject.empty() ? "" : subject + ": ") + ErrorName(code) + " (error " +
                          std::to_string(code) + ")");
  }
  EndProgram(report);
}

void TellSysop(const ExitReport& report, const std::string& text) {
  if (report.tell_sysop) report.tell_sysop("vistrels: " + text);
}

void EndFailedStartup(const Clock& clock, ExitReport& report, int code, const std::string& text) {
  AppendToLog(clock, code, 0);
  TellSysop(report, text);
  EndProgram(report);
}

}  // namespace vistrels
