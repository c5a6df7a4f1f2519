// The selection marker and the menus it moves over: the main menu and the setup screen.
// Each menu draws its own rows; the marker, its keys and its row live here.
#pragma once
#include <cstdint>
#include <string_view>

// The screen row (1-based) of the selection marker; kept from one function to the next.
// The menu that shows it sets it to its own first row.
extern int MarkerRow;

// What a menu's function leaves on the screen when it returns: the menu as it was, or a
// screen of its own over which the menu must be drawn again.
enum class MenuOnScreen { Kept, Covered };

// The selection marker, "`2" and character 254, at column 1 of MarkerRow.
void DrawSelectionMarker();
// The marker step after every accepted key of a menu: after a 0 the scan code is read;
// up and down move the marker, wrapping between firstRow and lastRow.
void MoveMarker(uint8_t key, int firstRow, int lastRow);

// A menu whose marker moves from firstRow over one row per letter of rowLetters.
struct MarkerMenu {
  int firstRow;
  std::string_view rowLetters;  // what Enter stands for on each row
  std::string_view otherKeys;   // accepted letters that are no row's (Q)
  int LastRow() const { return firstRow + static_cast<int>(rowLetters.size()) - 1; }
};
// Reads keys until the menu accepts one (upper-cased letters, Enter, Esc, extended keys),
// moves the marker and gives the chosen letter: Esc as Q, Enter as the marker row's
// letter, 0 for an extended key.
char ReadMenuChoice(const MarkerMenu& menu);
