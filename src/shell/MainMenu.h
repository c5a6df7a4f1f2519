// The main menu: its screen, the selection marker and the key loop that runs the functions.
#pragma once
#include <cstdint>

// The screen row (1-based) of the selection marker; kept from one function to the next.
extern int MarkerRow;

// Clears the screen and writes the main menu's rows; the marker is not drawn.
void DrawMainMenu();
// The selection marker, "`2" and character 254, at column 1 of MarkerRow.
void DrawSelectionMarker();
// The marker step after every accepted key of a menu: after a 0 the scan code is read;
// up and down move the marker, wrapping between firstRow and lastRow.
void MoveMarker(uint8_t key, int firstRow, int lastRow);
// Reads the configuration's paths, draws the menu and runs the chosen functions until
// quit; returns the exit status (0).
int RunMainMenu();
// Start-up: initial colours, the monochrome decision, then RunMainMenu.
int RunProgram();
