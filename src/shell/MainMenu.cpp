#include "shell/MainMenu.h"

#include <string_view>

#include "config/Settings.h"
#include "config/SetupEditor.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Prompts.h"
#include "console/ScreenSave.h"
#include "hostgame/Install.h"
#include "monsters/MonsterEditor.h"
#include "monsters/ResetMonsters.h"
#include "players/PlayerEditor.h"

int MarkerRow = 9;

namespace {

constexpr int FirstMenuRow = 9;
constexpr int LastMenuRow = 14;

// Rows 1 to 17 from the top; an empty text is a bare line end.
constexpr std::string_view MenuRows[] = {
    "",
    "",
    "  `0The Flushko IGM for LORD Configuration v3.2",
    "",
    "`2  Written by Zebulon Quaffe",
    "`2  Support & Upgrades by `0Quillmoor Software",
    "`2  Compiled: `001.21.2002",
    "",
    "`2  [`5S`2]etup the Flushko `4(do this FIRST!)",
    "`2  [`5I`2]nstall the Flushko for use with `0LORD",
    "`2  [`5U`2]ninstall the Flushko for no use whatsoever",
    "`2  [`5P`2]layer Editor `4(for the Flushko)",
    "`2  [`5M`2]onster Editor `4(for the Flushko)",
    "`2  [`5R`2]eset Monster Data Files",
    "",
    "",
    "`2  [`5Esc`2] to Quit",
};

// The letter that Enter stands for on each menu row, from row 9 on.
constexpr std::string_view RowLetters = "SIUPMR";

void RunFunction(char letter) {
  switch (letter) {
    case 'S': RunSetupEditor(); break;
    case 'I': InstallAddon(); break;
    case 'U': UninstallAddon(); break;
    case 'P': PlayerEditor(Settings.AddonPath); break;
    case 'M': MonsterEditor(); break;
    case 'R': ResetMonsterData(); break;
    default: break;
  }
}

bool IsMenuKey(uint8_t key) {
  return key == 0 || key == KeyEnter || key == KeyEsc || std::string_view("SIUPMRQ").find(static_cast<char>(key)) != std::string_view::npos;
}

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
  for (std::string_view row : MenuRows) {
    if (row.empty()) WriteLineEnd();
    else WriteColorLine(row);
  }
}

void DrawSelectionMarker() {
  MoveCursor(1, MarkerRow);
  WriteColor("`2\xFE");
}

void MoveMarker(uint8_t key, int firstRow, int lastRow) {
  const int previousRow = MarkerRow;
  if (key == 0) {
    uint8_t scanCode = GetKey();
    if (scanCode == ScanUp) --MarkerRow;
    else if (scanCode == ScanDown) ++MarkerRow;
  }
  if (MarkerRow < firstRow) MarkerRow = lastRow;
  else if (MarkerRow > lastRow) MarkerRow = firstRow;
  MoveCursor(1, previousRow);
  WriteChar(' ');
  DrawSelectionMarker();
}

int RunMainMenu() {
  MarkerRow = FirstMenuRow;
  HideCursor();
  LoadSettingsPaths();
  DrawMainMenu();
  DrawSelectionMarker();
  for (;;) {
    uint8_t key = static_cast<uint8_t>(UpperCaseChar(static_cast<char>(GetKey())));
    if (!IsMenuKey(key)) continue;
    if (key == KeyEsc) key = 'Q';
    MoveMarker(key, FirstMenuRow, LastMenuRow);
    if (key == KeyEnter) key = static_cast<uint8_t>(RowLetters[MarkerRow - FirstMenuRow]);
    if (key == 'Q') {
      Quit();
      return 0;
    }
    RunFunction(static_cast<char>(key));
  }
}

int RunProgram() {
  DecideMonochromeDisplay();
  SetBackground(Black);
  ClearScreen();
  return RunMainMenu();
}
