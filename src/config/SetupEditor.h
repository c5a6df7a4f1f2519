// S on the main menu: the first-time dialogue when FLUSHKO.CFG is missing, then the setup
// screen, where each of the five settings is changed in place in a blue field.
#pragma once
#include "console/MarkerMenu.h"

// Leaves the setup screen behind, the marker back on the menu's row.
MenuOnScreen RunSetupEditor();
// Clears the screen and draws the five settings, the marker at MarkerRow.
void DrawSetupScreen();
// Edits item 1 to 5 in its field on the setup screen.
void EditSetupField(int item);
