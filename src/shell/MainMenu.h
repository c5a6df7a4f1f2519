// The main menu's dispatcher: the key loop that runs the functions of the menu's rows.
// MenuPicture.h: the menu's picture and the marker; Startup.h: the program's start.
#pragma once

// Reads the configuration's paths, draws the menu and runs the chosen functions until
// quit; returns the exit status (0).
int RunMainMenu();
