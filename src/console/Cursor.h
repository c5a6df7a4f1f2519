// The cursor shape routines and the display queries behind them.
// The queries keep the PC's vocabulary (adapter, cell height, monochrome mode) so that the
// cursor routines read as their DOS originals did; on a terminal they reduce to a visible or
// a hidden cursor, and their other branches never run.
#pragma once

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
