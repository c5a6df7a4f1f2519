/*
 * Draws the main menu picture and moves the selection marker, whose row MarkerRow is shared with
 * the other menus. ReadMenuChoice filters keys through IsAccepted, lets MoveMarker step and redraw
 * the marker, and turns Enter into the letter of the marker's row.
 */
#include "shell/MenuPicture.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "dos/UpperCase.h"

int MarkerRow = 9;

namespace {

// The rows above and below the function rows; an empty text is a bare line end.
constexpr std::string_view HeadRows[] = {
    "",
    "",
    "  `0The Flushko IGM for LORD Configuration v3.2",
    "",
    "`2  Written by Zebulon Quaffe",
    "`2  Support & Upgrades by `0Quillmoor Software",
    "`2  Compiled: `001.21.2002",
    "",
};
constexpr std::string_view FootRows[] = {
    "",
    "",
    "`2  [`5Esc`2] to Quit",
};

void WriteRow(std::string_view row) {
  if (row.empty()) WriteLineEnd();
  else WriteColorLine(row);
}

// A 0 is the lead byte of an extended key whose scan code MoveMarker reads next; keys arrive
// upper-cased, so lower-case letters match too.
bool IsAccepted(const MarkerMenu& menu, uint8_t key) {
  if (key == 0 || key == KeyEnter || key == KeyEsc) return true;
  const char letter = static_cast<char>(key);
  return menu.rowLetters.find(letter) != std::string_view::npos ||
         menu.otherKeys.find(letter) != std::string_view::npos;
}

}  // namespace

void DrawMainMenu() {
  ClearScreen();
  for (std::string_view row : HeadRows) WriteRow(row);
  for (const MenuFunctionRow& row : MenuFunctionRows) WriteRow(row.text);
  for (std::string_view row : FootRows) WriteRow(row);
}

void DrawSelectionMarker() {
  MoveCursor(1, MarkerRow);
  WriteColor("`2\xFE");
}

void MoveMarker(uint8_t key, int firstRow, int lastRow) {
  const int previousRow = MarkerRow;
  // Only an extended key moves the marker; any other key still passes through the wrap and redraw
  // below.
  if (key == 0) {
    uint8_t scanCode = GetKey();
    if (scanCode == ScanUp) --MarkerRow;
    else if (scanCode == ScanDown) ++MarkerRow;
  }
  // Wrap: up from row 9 goes to the last row, down from the last row back to 9.
  if (MarkerRow < firstRow) MarkerRow = lastRow;
  else if (MarkerRow > lastRow) MarkerRow = firstRow;
  // The old marker is blanked first; an unmoved marker is blanked and drawn again in place.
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
  // Row 12 with firstRow 9 gives index 3, the fourth row's letter.
  if (key == KeyEnter) return menu.rowLetters[static_cast<size_t>(MarkerRow - menu.firstRow)];
  return static_cast<char>(key);
}
