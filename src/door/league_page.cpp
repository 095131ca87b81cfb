// The league page drawn as the board's own top ten is, from the league's
// plain bulletin; a league without standings yet says so.
#include "door/league_page.h"

#include <optional>
#include <string>

#include "bulletin/league_names.h"
#include "display/display.h"
#include "door/bulletin_lines.h"
#include "door/continue_prompt.h"
#include "door/door_input.h"
#include "files/files.h"
#include "platform/text.h"

namespace vistrels {
namespace {

// Offers the league page under the board's top ten and draws it on request. One key answers the
// prompt, the prompt is wiped, and only L goes on to the standings. The bulletin is read from disk
// at each showing.
constexpr PromptText kLeaguePrompt{" Press (%}L}) for the League or (%}ENTER}) to Continue ",
                                   " Press (L) for the League or (ENTER) to Continue ", 16};
constexpr size_t kBulletinLines = 14;

void ShowLeagueStandings(Door& door) {
  door.out.note.activity = "Reading the league standings";
  ClearScreen(door.out);
  std::optional<std::string> bytes = ReadFileBytes(kLeagueBulletinName);
  // A missing file and one under 14 lines end alike: at 13 lines the caller still gets the message
  // that nothing has come in.
  if (bytes && SplitLines(*bytes).size() >= kBulletinLines) {
    DrawBulletinLines(door, *bytes);
  } else {
    NewLines(door.out, 2);
    Display(door.out, "The league's standings have not come in yet.",
            {.fg = 12, .newline = true, .centre = true});
  }
  PressEnter(door);
}

}  // namespace

bool LeagueConfigured() { return FileExists(kLeagueConfigName); }

void OfferLeaguePage(Door& door) {
  PromptPosition before = ShowContinuePrompt(door, kLeaguePrompt);
  // Upper-cased, so l and L both open the page.
  std::string key = UpperCase(DoorInput(door, AnyKeyInput()).text);
  ClearContinuePrompt(door, before);
  if (key == "L") ShowLeagueStandings(door);
}

}  // namespace vistrels
