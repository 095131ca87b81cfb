// The sysop's status line on the local screen's last rows: the caller, the
// time left and the switches.
#include "display/status_line.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "display/status_rows.h"
#include "dropfiles/drop_file_registry.h"

namespace vistrels {
namespace {

// Counts the caller's time and paints the normal status page, or switches between it and the help
// page. DrawStatusLine counts first, then draws both rows between BeginStatusRows and
// EndStatusRows. The page on show is kept in out.display.status_page, which changes even while the
// local display is off, so the choice outlasts that time. Within a row, fields are written from
// left to right, and a later one covers whatever ran into its columns.
constexpr int kTitleCentreWidth = 79;

// Minutes right-aligned so that the field ends in column 73 either way.
void WriteMinutes(PcScreen& screen, int row, int minutes) {
  if (minutes > 999) {
    WriteStatusText(screen, row, 70, PrintUsing(minutes, "####"), kStatusAttribute);
  } else {
    WriteStatusText(screen, row, 71, PrintUsing(minutes, "###"), kStatusAttribute);
  }
}

std::string TimesOnText(int times_on) {
  // Each format is as wide as its number, so no leading blanks appear: 12345 gives "12,345". From
  // 100000 on the field is too narrow and PrintUsing puts a "%" in front.
  if (times_on > 9999) return PrintUsing(times_on, "##,###");
  if (times_on > 999) return PrintUsing(times_on, "#,###");
  if (times_on > 99) return PrintUsing(times_on, "###");
  if (times_on > 9) return PrintUsing(times_on, "##");
  return PrintNumber(times_on);
}

void DrawCallerRow(Output& out, const TimeCounters& counted) {
  PcScreen& screen = out.screen;
  const CallerRecord& caller = out.caller;
  const bool corrected = !caller.local_flag && caller.error_correction != 0;
  std::string who = "(" + caller.baud_rate + (corrected ? "E" : "") + ") " + caller.user_name;
  const int after_name = WriteStatusText(screen, 24, DrawNodeNumber(out), who, kStatusAttribute);

  const std::string title = out.identity.title + out.identity.version;
  // A title of 19 characters starts at (79 - 19) / 2 = 30; one longer than 77 would start before
  // column 1 without the max.
  int title_column = std::max(1, (kTitleCentreWidth - static_cast<int>(title.size())) / 2);
  // A name that runs past the title's start pushes it right, with two blanks between: if the name
  // ends in column 34, the title starts in column 37.
  if (after_name > title_column) title_column = after_name + 2;
  WriteStatusText(screen, 24, title_column, title, kStatusAttribute);

  WriteMinutes(screen, 24, counted.minutes_on);
  // The flag fills the one column between the minutes and the logon time; an empty flag writes
  // nothing.
  if (HoldsPcboardSysopFlag(caller.drop_file_format))
    WriteStatusText(screen, 24, 74, out.live.pcboard_sysop_flag.substr(0, 1), kSysopFlagAttribute);
  WriteStatusText(screen, 24, 75, caller.logon_time, kStatusAttribute);
}

void DrawCallRow(Output& out, const TimeCounters& counted) {
  PcScreen& screen = out.screen;
  const CallerRecord& caller = out.caller;
  WriteStatusText(screen, 25, 1, out.live.ansi ? "G" : "A", kStatusAttribute);
  WriteStatusText(screen, 25, 3, "(" + caller.last_call_date + ")  ", kStatusAttribute);
  // The layout reserves the number after "Sec("; nothing gives it a meaning.
  WriteStatusText(screen, 25, 15, "Sec(0)=" + NumberText(out.live.security_level),
                  kStatusAttribute);
  const std::string activity = "Times On=" + TimesOnText(caller.times_on) +
                               "  Up:Dn=" + NumberText(caller.uploads) + ":" +
                               NumberText(caller.downloads);
  WriteStatusText(screen, 25, 27, activity, kStatusAttribute);
  WriteStatusText(screen, 25, 60, "HOME=Help", kStatusAttribute);
  WriteMinutes(screen, 25, counted.time_left);
  WriteStatusText(screen, 25, 75, TimeText(out.clock.Now()).substr(0, 5), kStatusAttribute);
}

}  // namespace

void DrawStatusLine(Output& out) {
  // Counting comes before the display check, so the counters move on even when nothing is drawn.
  const TimeCounters& counted = CountTimeNow(out.live, out.caller, out.clock.Now());
  if (!out.live.local_display) return;
  out.display.status_page = StatusPage::kCall;
  BeginStatusRows(out);
  DrawCallerRow(out, counted);
  DrawCallRow(out, counted);
  EndStatusRows(out);
}

void ToggleStatusHelp(Output& out) {
  if (out.display.status_page == StatusPage::kCall) {
    ShowStatusHelp(out);
  } else {
    // Set here as well because DrawStatusLine returns before setting it when the local display is
    // off.
    out.display.status_page = StatusPage::kCall;
    if (out.live.local_display) DrawStatusLine(out);
  }
}

void ShowStatusHelp(Output& out) {
  out.display.status_page = StatusPage::kHelp;
  if (out.live.local_display) DrawStatusHelp(out);
}

}  // namespace vistrels
