/*
 * Moves a marker along column 1 of a menu. ReadMenuChoice filters keys through IsAccepted, then
 * MoveMarker reads any scan code, wraps MarkerRow, blanks the old marker and draws the new.
 * MarkerRow is global and carries over between menus.
 */
#include "console/MarkerMenu.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "dos/UpperCase.h"

int MarkerRow = 1;

namespace {

bool IsAccepted(const MarkerMenu& menu, uint8_t key) {
  if (key == 0 || key == KeyEnter || key == KeyEsc) return true;
  const char letter = static_cast<char>(key);
  return menu.rowLetters.find(letter) != std::string_view::npos ||
         menu.otherKeys.find(letter) != std::string_view::npos;
}

}  // namespace

void DrawSelectionMarker() {
  MoveCursor(1, MarkerRow);
  WriteColor("`2\xFE");
}

void MoveMarker(uint8_t key, int firstRow, int lastRow) {
  const int previousRow = MarkerRow;
  if (key == 0) {
    uint8_t scanCode = GetKey();
    if (scanCode == ScanUp) --MarkerRow;
    else if (scanCode == ScanDown) ++MarkerRow;
  }
  // Wrapping: with rows 3-6, Up at 3 goes to 6 and Down at 6 goes to 3.
  if (MarkerRow < firstRow) MarkerRow = lastRow;
  else if (MarkerRow > lastRow) MarkerRow = firstRow;
  MoveCursor(1, previousRow);
  WriteChar(' ');
  DrawSelectionMarker();
}

char ReadMenuChoice(const MarkerMenu& menu) {
  uint8_t key = 0;
  do key = static_cast<uint8_t>(UpperCaseChar(static_cast<char>(GetKey())));
  while (!IsAccepted(menu, key));
  if (key == KeyEsc) key = 'Q';
  MoveMarker(key, menu.firstRow, menu.LastRow());
  // Enter on the row firstRow + 2 gives rowLetters[2].
  if (key == KeyEnter) return menu.rowLetters[static_cast<size_t>(MarkerRow - menu.firstRow)];
  return static_cast<char>(key);
}
