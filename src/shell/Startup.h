// The program's start: the console's first state, then the main menu.
#pragma once

// Initial colours, the monochrome decision, then RunMainMenu; returns the exit status.
int RunProgram();
