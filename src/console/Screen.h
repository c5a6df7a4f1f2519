// The program's own 80x25 text screen: the cell model every console operation acts on.
// Backends only mirror it (the terminal) or expose it (the headless test console).
#pragma once
#include <array>
#include <cstdint>

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int ScreenBytes = ScreenColumns * ScreenRows * 2;

struct Screen {
  // Row by row, two bytes a cell: code page 437 character, then attribute
  // (bits 0-3 foreground, 4-6 background, 7 blink).
  std::array<uint8_t, ScreenBytes> cells{};
  int cursorColumn = 1;       // 1-based
  int cursorRow = 1;          // 1-based
  uint8_t attribute = 0x07;   // colours for the next output
  bool cursorVisible = true;  // derived from the scan-line cursor shape

  uint8_t CharAt(int column, int row) const { return cells[Offset(column, row)]; }
  uint8_t AttributeAt(int column, int row) const { return cells[Offset(column, row) + 1]; }
  // Byte offset of a cell: callers keep column and row on the screen.
  static size_t Offset(int column, int row) {
    return static_cast<size_t>(((row - 1) * ScreenColumns + (column - 1)) * 2);
  }
};
