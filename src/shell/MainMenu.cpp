#include "shell/MainMenu.h"

#include <array>
#include <string_view>

#include "config/Settings.h"
#include "config/SetupEditor.h"
#include "console/Console.h"
#include "console/Cursor.h"
#include "hostgame/Install.h"
#include "monsters/MonsterEditor.h"
#include "monsters/ResetMonsters.h"
#include "players/PlayerEditor.h"
#include "shell/MenuPicture.h"

namespace {

void RunPlayerEditor() { PlayerEditor(Settings.AddonPath); }

// Rows 9 to 14: what each shows, its letter, and what it runs.
constexpr MenuFunctionRow FunctionRows[] = {
    {"`2  [`5S`2]etup the Flushko `4(do this FIRST!)", 'S', RunSetupEditor},
    {"`2  [`5I`2]nstall the Flushko for use with `0LORD", 'I', InstallAddon},
    {"`2  [`5U`2]ninstall the Flushko for no use whatsoever", 'U', UninstallAddon},
    {"`2  [`5P`2]layer Editor `4(for the Flushko)", 'P', RunPlayerEditor},
    {"`2  [`5M`2]onster Editor `4(for the Flushko)", 'M', MonsterEditor},
    {"`2  [`5R`2]eset Monster Data Files", 'R', ResetMonsterData},
};

constexpr auto RowLetters = [] {
  std::array<char, std::size(FunctionRows)> letters{};
  for (size_t i = 0; i < letters.size(); ++i) letters[i] = FunctionRows[i].letter;
  return letters;
}();

constexpr int FirstMenuRow = 9;
constexpr MarkerMenu Menu{FirstMenuRow, std::string_view(RowLetters.data(), RowLetters.size()), "Q"};

void RunFunction(char letter) {
  for (const MenuFunctionRow& row : FunctionRows) {
    if (row.letter == letter) row.run();
  }
}

void Quit() {
  ShowCursor();
  SetTextColor(LightGrey);
  ClearScreen();
  WriteLineEnd();
  WriteLineEnd();
}

}  // namespace

const std::span<const MenuFunctionRow> MenuFunctionRows{FunctionRows};

int RunMainMenu() {
  MarkerRow = FirstMenuRow;
  HideCursor();
  LoadSettingsPaths();
  DrawMainMenu();
  DrawSelectionMarker();
  for (;;) {
    const char choice = ReadMenuChoice(Menu);
    if (choice == 'Q') {
      Quit();
      return 0;
    }
    RunFunction(choice);
  }
}
