// One program-wide saved screen: the dialogues save the whole screen before they draw over
// it and restore it when they end. Saves do not nest.
#pragma once

void SaveScreen();
void RestoreScreen();
// Forgets the saved screen (start of the program; tests).
void ResetSavedScreen();
