// The main menu: its picture, its rows and the dispatcher that runs their functions.
// console/MarkerMenu.h: the marker; Startup.h: the program's start.
#pragma once

// The screen row of the menu's first function row, where the marker starts.
constexpr int MainMenuFirstRow = 9;

// Clears the screen and writes the main menu's rows; the marker is not drawn.
void DrawMainMenu();
// Runs the function of the row with this letter; when it leaves a screen of its own, the
// menu and its marker are drawn again.
void RunMenuFunction(char letter);
// Reads the configuration's paths, draws the menu and runs the chosen functions until
// quit; returns the exit status (0).
int RunMainMenu();
