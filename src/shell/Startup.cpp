#include "shell/Startup.h"

#include "console/Console.h"
#include "console/Cursor.h"
#include "shell/MainMenu.h"

int RunProgram() {
  DecideMonochromeDisplay();
  SetBackground(Black);
  ClearScreen();
  return RunMainMenu();
}
