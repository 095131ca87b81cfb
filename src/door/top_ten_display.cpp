// ShowTopTen: the top-ten bulletin shown to the caller, page by page: the
// board's own, or every board's together made for the screen.
#include "door/top_ten_display.h"

#include <string>
#include <vector>

#include "bulletin/all_boards_top_ten.h"
#include "bulletin/bulletin_files.h"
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
  GameFiles files = door.files();
  const std::string& data_file = files.top_ten_data;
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
  door.plain_bulletin_path = lines.empty() ? "" : files.Bulletin(lines[0]);
  return true;
}

// Under the list: the league's page offered when there is a league, else the
// continue prompt.
void EndOfList(Door& door) {
  if (LeagueConfigured()) {
    OfferLeaguePage(door);
  } else {
    PressEnter(door);
  }
}

// The caller's screen is cleared before the file is opened and the lines go
// out as they are read, so a short bulletin fails after its last line.
void ShowBulletin(Door& door) {
  ClearScreen(door.out);
  std::optional<std::string> bytes = ReadFileBytes(door.plain_bulletin_path);
  if (!bytes) throw RuntimeError(ErrorNumber::kFileNotFound);
  DrawBulletinLines(door, *bytes);
  EndOfList(door);
}

// Every board's list together, as the plain bulletin would set it out now.
void ShowAllBoards(Door& door) {
  ClearScreen(door.out);
  TopTenList merged = MergeBoardLists(ReadBoardLists(door.identity.base_name));
  DrawBulletinLines(door, PlainBulletin(door.identity.title, door.clock().Now(), merged));
  EndOfList(door);
}

}  // namespace

void ShowTopTen(Door& door, TopTenAsk ask) {
  ClearScreen(door.out);
  if (ask == TopTenAsk::kAskFirst && CallerDeclines(door)) return;
  if (door.settings.top_ten == TopTenScope::kAllBoards) return ShowAllBoards(door);
  if (!TakeBulletinPath(door)) return;
  ShowBulletin(door);
}

void PutCallerOnTopTen(Door& door, int32_t score) {
  TopTenOwner owner{door.identity.title, door.files()};
  std::optional<std::string> notice =
      UpdateTopTen(owner, door.clock(), door.caller.user_name, score);
  if (notice) LogNotice(door.clock(), *notice);
}

}  // namespace vistrels
