#include "shell/Startup.h"

#include "console/Console.h"
#include "console/ScreenSave.h"
#include "shell/MainMenu.h"

int RunProgram() {
  DecideMonochromeDisplay();
  SetBackground(Black);
  ClearScreen();
  return RunMainMenu();
}
