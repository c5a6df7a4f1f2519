// One program-wide saved screen (saves do not nest) and the cursor shape routines.
// The display queries keep the PC's vocabulary (adapter, cell height, monochrome mode) so
// that the cursor routines read as their DOS originals did; on a terminal they reduce to a
// visible or a hidden cursor, and their other branches never run.
#pragma once

void SaveScreen();
void RestoreScreen();
// Forgets the saved screen (start of the program; tests).
void ResetSavedScreen();

void HideCursor();     // shape 32,0
void ShowCursor();     // underline on the cell's last two scan lines
void BlankCursor();    // shape 32,32
void DefaultCursor();  // 12,13 monochrome, else 6,7

// Decided once at start from VideoMode: on a terminal always false.
bool MonochromeDisplay();
void DecideMonochromeDisplay();
// A terminal has no adapter to ask: it stands for a VGA with a colour display.
int AdapterKind();
int CharacterCellHeight();
