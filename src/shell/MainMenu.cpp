/*
 * Builds the main menu from head rows, six function rows and foot rows, and loops on key choices
 * until Q. RunMainMenu puts the marker on the first function row, hides the cursor, loads the
 * configured paths, draws the menu and marker, then passes every choice but Q to RunMenuFunction.
 * Each function reports whether it left the menu on screen, and only when it did not are the menu
 * and marker drawn again.
 */
#include "shell/MainMenu.h"

#include <array>
#include <string_view>

#include "config/Settings.h"
#include "config/SetupEditor.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Cursor.h"
#include "console/MarkerMenu.h"
#include "hostgame/Install.h"
#include "monsters/MonsterEditor.h"
#include "monsters/ResetMonsters.h"
#include "players/PlayerEditor.h"

namespace {

// The functions that return to the menu as they found it.
MenuOnScreen RunInstall() {
  InstallAddon();
  return MenuOnScreen::Kept;
}
MenuOnScreen RunUninstall() {
  UninstallAddon();
  return MenuOnScreen::Kept;
}
// PlayerEditor returns with the main menu screen restored, so no redraw is asked for.
MenuOnScreen RunPlayerEditor() {
  PlayerEditor(Settings.AddonPath);
  return MenuOnScreen::Kept;
}
MenuOnScreen RunReset() {
  ResetMonsterData();
  return MenuOnScreen::Kept;
}

// A main menu row that runs a function: its text, its letter, the function.
struct MenuFunctionRow {
  std::string_view text;
  char letter;
  MenuOnScreen (*run)();
};

// The rows above and below the function rows; an empty text is a bare line end.
constexpr std::string_view HeadRows[] = {
    "",
    "",
    "  `0The Flushko IGM for LORD Configuration v3.2",
    "",
    "`2  Written by Zebulon Quaffe",
    "`2  Support & Upgrades by `0Quillmoor Software",
    "`2  Compiled: `001.21.2002",
    "",
};
// The eight head rows fill screen rows 1 to 8, so the first function row lands on row 9, where the
// marker starts; a head row added without moving MainMenuFirstRow stops the build here.
static_assert(std::size(HeadRows) + 1 == MainMenuFirstRow);

// Rows 9 to 14: what each shows, its letter, and what it runs.
constexpr MenuFunctionRow FunctionRows[] = {
    {"`2  [`5S`2]etup the Flushko `4(do this FIRST!)", 'S', RunSetupEditor},
    {"`2  [`5I`2]nstall the Flushko for use with `0LORD", 'I', RunInstall},
    {"`2  [`5U`2]ninstall the Flushko for no use whatsoever", 'U', RunUninstall},
    {"`2  [`5P`2]layer Editor `4(for the Flushko)", 'P', RunPlayerEditor},
    {"`2  [`5M`2]onster Editor `4(for the Flushko)", 'M', MonsterEditor},
    {"`2  [`5R`2]eset Monster Data Files", 'R', RunReset},
};

constexpr std::string_view FootRows[] = {
    "",
    "",
    "`2  [`5Esc`2] to Quit",
};

// Letters are gathered at compile time in row order, so Enter on screen row 9 + k gives the letter
// of FunctionRows[k]: the marker on row 12 gives 'P'.
constexpr auto RowLetters = [] {
  std::array<char, std::size(FunctionRows)> letters{};
  for (size_t i = 0; i < letters.size(); ++i) letters[i] = FunctionRows[i].letter;
  return letters;
}();

// Q is accepted as a letter of no row; ReadMenuChoice also hands Esc back as Q.
constexpr MarkerMenu Menu{MainMenuFirstRow, std::string_view(RowLetters.data(), RowLetters.size()), "Q"};

void WriteRow(std::string_view row) {
  if (row.empty()) WriteLineEnd();
  else WriteColorLine(row);
}

// The cursor and light grey are restored before clearing, so the screen left at exit is in plain
// text with a visible cursor.
void Quit() {
  ShowCursor();
  SetTextColor(LightGrey);
  ClearScreen();
  WriteLineEnd();
  WriteLineEnd();
}

}  // namespace

void DrawMainMenu() {
  ClearScreen();
  for (std::string_view row : HeadRows) WriteRow(row);
  for (const MenuFunctionRow& row : FunctionRows) WriteRow(row.text);
  for (std::string_view row : FootRows) WriteRow(row);
}

// A letter of no row, such as the 0 of an arrow key, runs nothing and redraws nothing.
void RunMenuFunction(char letter) {
  for (const MenuFunctionRow& row : FunctionRows) {
    if (row.letter != letter || row.run() == MenuOnScreen::Kept) continue;
    DrawMainMenu();
    DrawSelectionMarker();
  }
}

int RunMainMenu() {
  // The marker is reset here, so each entry to the menu starts on the first function row.
  MarkerRow = MainMenuFirstRow;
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
    RunMenuFunction(choice);
  }
}
