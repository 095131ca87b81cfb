// The error reporter: the local report and its pause, the error log, and
// the start-up failures' line for the sysop.
#include "display/error_reporter.h"

#include <algorithm>

#include "display/failure_words.h"
#include "display/screen_helpers.h"
#include "files/files.h"
#include "platform/errors.h"

namespace vistrels {
namespace {

constexpr double kPauseSeconds = 2.0;
constexpr double kPollSeconds = 0.25;

void ShowOnLocalScreen(Output& out, std::string_view name) {
  ShowErrorBanner(out);
  PcScreen& screen = out.screen;
  screen.SetTextColour(28, 0);
  screen.Write(std::string(name).c_str());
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

}  // namespace

void ShowErrorBanner(Output& out) {
  PcScreen& screen = out.screen;
  screen.ClearWindow();
  screen.Bell();
  DrawBigText(out, "ERROR!", "#", 8, 20, MakeAttribute(31, 4));
  screen.MoveCursor(20, 20);
}

std::string ErrorLogLine(const Failure& failure, const LocalTime& when) {
  return "Trevane: ERROR # " + PrintNumber(LoggedNumber(failure.number)) + " in Line" +
         PrintNumber(failure.line) + " ON " + DateText(when) + " AT " + TimeText(when);
}

void LogNotice(const Clock& clock, std::string_view text) {
  LocalTime now = clock.Now();
  try {
    AppendFile("TREVANE.ERR", "Trevane: " + std::string(text) + " ON " + DateText(now) + " AT " +
                                  TimeText(now) + "\r\n");
  } catch (const RuntimeError&) {
  }
}

void LogFailure(const Clock& clock, const ExitReport& report, const Failure& failure) {
  std::string words = FailureWords(failure, report.startup ? report.startup->subject : "");
  try {
    // One append, so that another node's lines never come between the two.
    AppendFile("TREVANE.ERR",
               ErrorLogLine(failure, clock.Now()) + "\r\nTrevane: " + words + "\r\n");
  } catch (const RuntimeError&) {
    // The report is on the screen already; a log that cannot be written is let go.
  }
  if (report.system_log) report.system_log(words);
}

void ReportFailure(Output& out, const ExitReport& report, const Failure& failure) {
  std::string_view name = ErrorName(failure.number);
  if (report.startup) TellCallerStartFailed(out, report);
  ShowOnLocalScreen(out, name);
  Pause(out);
  LogFailure(out.clock, report, failure);
  if (report.startup) {
    const std::string& subject = report.startup->subject;
    TellSysop(report, (subject.empty() ? "" : subject + ": ") + std::string(name) + " (error " +
                          std::to_string(LoggedNumber(failure.number)) + ")");
  }
}

void TellSysop(const ExitReport& report, const std::string& text) {
  if (report.tell_sysop) report.tell_sysop(std::string(kSysopLinePrefix) + text);
}

// On the open line, after what the door drew before (a screen cleared),
// else where the report's hook can reach the caller.
void TellCallerStartFailed(Output& out, const ExitReport& report) {
  std::string_view told = report.caller_refusal.empty() ? kStartFailedLine : report.caller_refusal;
  if (out.line.IsOpen()) {
    out.SendToCaller(std::string(told) + "\r\n");
    out.Present();
  } else if (report.tell_caller) {
    report.tell_caller(told);
  }
}

}  // namespace vistrels
