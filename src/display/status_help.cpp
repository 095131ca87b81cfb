// The sysop's help page on the status line's rows: the keys and the
// switches they toggle.
#include <string>

#include "display/status_rows.h"
#include "dropfiles/drop_file_registry.h"

namespace vistrels {
namespace {

// Draws the sysop's key help over the two status rows: the arrow keys beside the node number on
// row 24, the function keys with three Y/N switches on row 25. BeginStatusRows must come before
// the writing and EndStatusRows after it, since they open the rows and put the window and cursor
// back.
constexpr char kUpArrow = 24, kDownArrow = 25, kRightArrow = 26;

std::string KeysText(const Output& out) {
  const std::string up(1, kUpArrow), down(1, kDownArrow), right(1, kRightArrow);
  const std::string& left = out.display.escape;  // character 27 is the left arrow
  if (HoldsPcboardSysopFlag(out.caller.drop_file_format)) {
    return "ALT-N = NEXT   ALT-X = DOS    " + up + " = Time+   " + down + " = Time-   " + right +
           " = Level+   " + left + " = Level-";
  }
  return " " + up + " = Add Time     " + down + " = Subtract Time     " + right +
         " = Add Level     " + left + " = Subtract Level ";
}

std::string_view YesNo(bool flag) { return flag ? "Y" : "N"; }

}  // namespace

void DrawStatusHelp(Output& out) {
  PcScreen& screen = out.screen;
  BeginStatusRows(out);
  WriteStatusText(screen, 24, DrawNodeNumber(out), KeysText(out), kStatusAttribute);
  WriteStatusText(screen, 25, 1,
                  "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat",
                  kStatusAttribute);
  // Columns 12, 24 and 47 are the blanks between the brackets after Print, Page and Alarm; a
  // change to the text above must move them too.
  WriteStatusText(screen, 25, 12, YesNo(out.live.printer), kStatusAttribute);
  WriteStatusText(screen, 25, 24, YesNo(out.live.page_bell), kStatusAttribute);
  WriteStatusText(screen, 25, 47, YesNo(out.live.caller_alarm), kStatusAttribute);
  EndStatusRows(out);
}

}  // namespace vistrels
