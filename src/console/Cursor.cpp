#include "console/Cursor.h"

#include "console/Console.h"

namespace {
bool monochrome = false;
}  // namespace

void HideCursor() { SetCursorShape(32, 0); }

void ShowCursor() { SetCursorShape(CharacterCellHeight() - 2, CharacterCellHeight() - 1); }

void BlankCursor() { SetCursorShape(32, 32); }

void DefaultCursor() {
  if (MonochromeDisplay()) SetCursorShape(12, 13);
  else SetCursorShape(6, 7);
}

bool MonochromeDisplay() { return monochrome; }

// Must run before DefaultCursor reads MonochromeDisplay, which reports false until then.
void DecideMonochromeDisplay() { monochrome = VideoMode() == 7; }

int AdapterKind() { return 3; }

// A VGA's 16-line font: the underline on lines 14 and 15.
int CharacterCellHeight() { return AdapterKind() == 1 ? 8 : AdapterKind() == 0 ? 14 : 16; }
