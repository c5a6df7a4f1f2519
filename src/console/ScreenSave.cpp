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
