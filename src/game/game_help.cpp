// ShowGameHelp: the game's three help pages.
#include "game/game_help.h"

#include <string>
#include <vector>

#include "display/display.h"
#include "display/screen_helpers.h"
#include "door/door_input.h"

namespace vistrels {
namespace {

// Shows the help as fixed text pages, held as rows of marked-up strings and drawn inside one box.
// ShowGameHelp walks the pages in their stored order, draws the box, puts each line on its own row
// and waits for the caller before going on. It keeps nothing in the game state, and it leaves a
// blank screen, so whoever calls it has to draw its own display again.
struct HelpLine {
  int row;
  const char* text;  // centred by its full length, blanks included
};

using HelpPage = std::vector<HelpLine>;

// The order of the entries is the order of display, and a page added here is shown without any
// other change. Rows have to stay between 4 and 16, inside the frame that DrawHelpBox puts on rows
// 3 and 17.
const std::vector<HelpPage>& HelpPages() {
  // Built once, on the first call, and kept for the rest of the process, which is why a reference
  // can be returned.
  static const std::vector<HelpPage> pages = {
      {
          {5, "}Play} - This choice will bring you into the playfield "},
          {6, "         where you will get another Sub-Menu.          "},
          {7, "         At this point you should select C to get the  "},
          {8, "         first }Vistrel} Name Clue. At this time you   "},
          {9, "         Have a choice to attempt guessing who or what "},
          {10, "         the }Vistrel} Name is, or use C for         "},
          {11, "         another }Clue}, up to Five (5) of them.         "},
          {12, "         Of course you figured that the G command is   "},
          {13, "         to allow you to make your }Guess} on the Name   "},
          {14, "         and the 3 command is used to go back to the   "},
          {15, "         Main }Menu} for other selections.               "},
      },
      {
          {5, "}Help} - This choice has brought you here to the finest"},
          {6, "         help screens that I could come up with. It is "},
          {7, "         a fairly straight forward game to play!       "},
          {9, "}Color} - This choice will allow you to }Toggle} between "},
          {10, "          Modes. If you are in }Color}, then it will put  "},
          {11, "          the game in }Non Color}. If you are in }Non Color}"},
          {12, "          it will put you in }Color}. PUT when you leave  "},
          {13, "          the game, whatever Mode you came in with is   "},
          {14, "          the same Mode you will leave with             "},
      },
      {
          {5, "}Bulletin} - This choice will allow you to see what the"},
          {6, "          Highest score was that you ever achieved in   "},
          {7, "          this game. Your }SCORE WILL NOT} change unless  "},
          {8, "          you }BEAT} that last High Score.                "},
          {10, "}Quit} - This choice will return you to your }Host} BBS  "},
          {11, "         after your }Score} is saved and the Top Ten   "},
          {12, "         list is brought up to date. You may look at   "},
          {13, "         the Top Ten once more on your way out. Thank  "},
          {14, "         you for playing, and do come back soon!       "},
      },
  };
  return pages;
}

void DrawHelpBox(Door& door) {
  // The fill character 32 is a space, so the box also wipes its inside.
  BoxIt(door.out, {.top = 3,
                   .left = 3,
                   .bottom = 17,
                   .right = 77,
                   .style = 1,
                   .frame_fg = 14,
                   .frame_bg = 4,
                   .fill_fg = 14,
                   .fill_bg = 4,
                   .fill_char = 32,
                   .shadow = false,
                   .title_fg = 14,
                   .title_bg = 4});
}

}  // namespace

void ShowGameHelp(Door& door) {
  for (const HelpPage& page : HelpPages()) {
    // Drawn again for every page because the pages use different rows: the first has text on row 8
    // and the second has none there, so the old line would otherwise stay.
    DrawHelpBox(door);
    for (const HelpLine& line : page)
      Display(door.out, line.text,
              {.fg = 14, .bg = 4, .row = line.row, .centre = true, .markup = true});
    PressEnter(door);
  }
  // The main menu and the puzzle screen use some of the same rows as the box, so it is removed
  // before control goes back.
  ClearScreen(door.out);
}

}  // namespace vistrels
