// ShowTopTen: the top-ten bulletin shown to the caller, page by page.
#include "door/top_ten_display.h"

#include <string>
#include <vector>

#include "bulletin/top_ten.h"
#include "display/display.h"
#include "display/error_reporter.h"
#include "door/bulletin_lines.h"
#include "door/door_input.h"
#include "door/league_page.h"
#include "files/files.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace vistrels {
namespace {

bool CallerDeclines(Door& door) {
  Display(door.out, "                Would you like to see the Top Ten List? [Y/n] > ",
          {.fg = 14, .row = 11, .column = 1});
  InputOptions answer{.max_length = 1, .echo_fg = 10, .auto_enter = true, .prompt_fg = 11};
  return UpperCase(DoorInput(door, answer).text) == "N";
}

// False when the data file was too short to be a list (it is then removed).
bool TakeBulletinPath(Door& door) {
  std::string data_file = TopTenDataName(door.identity.base_name);
  std::optional<std::string> bytes = ReadFileBytes(data_file);
  if (!bytes) return true;
  if (bytes->size() < kShortestTopTenData) {
    RemoveFile(data_file);
    NewLines(door.out, 2);
    Display(door.out, "Sorry, couldn't find the Top Ten List!",
            {.fg = 12, .beep = true, .newline = true, .centre = true});
    PressEnter(door);
    return false;
  }
  std::vector<std::string> lines = SplitLines(*bytes);
  door.plain_bulletin_path = lines.empty() ? "" : lines[0];
  return true;
}

// The caller's screen is cleared before the file is opened and the lines go
// out as they are read, so a short bulletin fails after its last line.
void ShowBulletin(Door& door) {
  ClearScreen(door.out);
  std::optional<std::string> bytes = ReadFileBytes(door.plain_bulletin_path);
  if (!bytes) throw RuntimeError(ErrorNumber::kFileNotFound);
  DrawBulletinLines(door, *bytes);
  if (LeagueConfigured()) {
    OfferLeaguePage(door);
  } else {
    PressEnter(door);
  }
}

}  // namespace

void ShowTopTen(Door& door, TopTenAsk ask) {
  ClearScreen(door.out);
  if (ask == TopTenAsk::kAskFirst && CallerDeclines(door)) return;
  if (!TakeBulletinPath(door)) return;
  ShowBulletin(door);
}

void PutCallerOnTopTen(Door& door, int32_t score) {
  TopTenOwner owner{door.identity.title, door.identity.base_name};
  std::optional<std::string> notice =
      UpdateTopTen(owner, door.clock(), door.caller.user_name, score);
  if (notice) LogNotice(door.clock(), *notice);
}

}  // namespace vistrels
