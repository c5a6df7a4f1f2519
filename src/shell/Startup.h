// The program's start: the console's first state, then the main menu.
#pragma once

// The state a fresh start of the program finds: no saved screen, the marker on the main
// menu's first row, no settings read. Runs of the program in one process begin with it.
void ResetStartState();
// Initial colours, the monochrome decision, then RunMainMenu; returns the exit status.
int RunProgram();
