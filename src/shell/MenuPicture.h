// The main menu's picture and the selection marker, shared by the menus that move it.
// The dispatcher (MainMenu.cpp) owns the rows that run functions; the setup editor and
// the monster editor draw the menu back through this file without depending on it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// The screen row (1-based) of the selection marker; kept from one function to the next.
extern int MarkerRow;

// A main menu row that runs a function: its text, its letter, the function.
struct MenuFunctionRow {
  std::string_view text;
  char letter;
  void (*run)();
};
// Rows 9 to 14 in screen order; defined by the dispatcher.
extern const std::span<const MenuFunctionRow> MenuFunctionRows;

// Clears the screen and writes the main menu's rows; the marker is not drawn.
void DrawMainMenu();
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
