/*
 * Puts the state shared by runs back to a fresh start and then runs the program; in-process runs
 * call ResetStartState before each RunProgram.
 */
#include "shell/Startup.h"

#include "config/Settings.h"
#include "console/Console.h"
#include "console/Cursor.h"
#include "console/MarkerMenu.h"
#include "console/ScreenSave.h"
#include "shell/MainMenu.h"

void ResetStartState() {
  ResetSavedScreen();
  MarkerRow = MainMenuFirstRow;
  Settings = SettingsRecord{};
}

int RunProgram() {
  DecideMonochromeDisplay();
  SetBackground(Black);
  ClearScreen();
  return RunMainMenu();
}
