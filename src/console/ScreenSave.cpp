#include "console/ScreenSave.h"

#include <array>
#include <cstdint>

#include "console/Console.h"

namespace {
struct SavedScreen {
  std::array<uint8_t, ScreenBytes> cells{};
  int column = 0;  // 0,0 before any save: off the screen, so the cursor stays
  int row = 0;
};
SavedScreen saved;
bool monochrome = false;
}  // namespace

void SaveScreen() {
  ReadScreenCells(saved.cells.data());
  saved.column = CursorColumn();
  saved.row = CursorRow();
}

void RestoreScreen() {
  WriteScreenCells(saved.cells.data());
  MoveCursor(saved.column, saved.row);
}

void ResetSavedScreen() { saved = SavedScreen{}; }

void HideCursor() { SetCursorShape(32, 0); }

void ShowCursor() { SetCursorShape(CharacterCellHeight() - 2, CharacterCellHeight() - 1); }

void BlankCursor() { SetCursorShape(32, 32); }

void DefaultCursor() {
  if (MonochromeDisplay()) SetCursorShape(12, 13);
  else SetCursorShape(6, 7);
}

bool MonochromeDisplay() { return monochrome; }

void DecideMonochromeDisplay() { monochrome = VideoMode() == 7; }

int AdapterKind() { return 3; }

// A VGA's 16-line font: the underline on lines 14 and 15.
int CharacterCellHeight() { return AdapterKind() == 1 ? 8 : AdapterKind() == 0 ? 14 : 16; }
