/*
 * Keeps a text-mode screen of character and attribute byte pairs in memory, writes to it by DOS
 * teletype rules, and passes it to a ConsoleBackend to show before each key wait and pause. All
 * writing goes through PutByte, which acts on bell, backspace, line feed and carriage return,
 * wraps at the last column and scrolls at the last row. GetKey splits a key without a character
 * into two calls, 0 and then its scan code. StartConsole must be given a backend before GetKey or
 * Pause, which call it directly.
 */
#include "console/Console.h"

#include <cstring>

#include "dos/ProgramStop.h"

namespace {

// All console state: the cell screen, the backend that mirrors it, and the scan code that
// GetKey still owes after it gave the 0 of a key without a character.
struct ConsoleState {
  Screen screen;
  ConsoleBackend* backend = nullptr;
  // -1 means no scan code is owed.
  int pendingScanCode = -1;
};
ConsoleState console;

constexpr uint8_t Blank = ' ';

// Each cell is two bytes, the character and then its attribute, at the offset that Screen::Offset
// gives for a 1-based column and row.
uint8_t* CellAt(int column, int row) { return &console.screen.cells[Screen::Offset(column, row)]; }

void FillCells(int column, int row, int count) {
  for (int i = 0; i < count; ++i) {
    uint8_t* cell = CellAt(column + i, row);
    cell[0] = Blank;
    cell[1] = console.screen.attribute;
  }
}

void ScrollUp() {
  auto& cells = console.screen.cells;
  // Every row moves up by one, and the last row is then blanked in the current attribute.
  constexpr int rowBytes = ScreenColumns * 2;
  std::memmove(cells.data(), cells.data() + rowBytes, cells.size() - rowBytes);
  FillCells(1, ScreenRows, ScreenColumns);
}

void LineFeed() {
  // On the last row a line feed scrolls instead of moving, so the cursor stays on the bottom row.
  if (console.screen.cursorRow < ScreenRows) ++console.screen.cursorRow;
  else ScrollUp();
}

// One byte at the cursor with the DOS teletype rules.
void PutByte(uint8_t byte) {
  Screen& s = console.screen;
  switch (byte) {
    case 7:
      if (console.backend) console.backend->Bell();
      return;
    case 8:
      // Backspace only moves left, never past column 1, and erases nothing; ConsoleReadLine writes
      // "\b \b" to erase.
      if (s.cursorColumn > 1) --s.cursorColumn;
      return;
    case 10: LineFeed(); return;
    case 13: s.cursorColumn = 1; return;
    default: break;
  }
  uint8_t* cell = CellAt(s.cursorColumn, s.cursorRow);
  cell[0] = byte;
  cell[1] = s.attribute;
  // Writing in the last column wraps to column 1 of the next row, and scrolls when that was the
  // last row.
  if (++s.cursorColumn > ScreenColumns) {
    s.cursorColumn = 1;
    LineFeed();
  }
}

void Present() {
  if (console.backend) console.backend->Present(console.screen);
}

}  // namespace

void StartConsole(ConsoleBackend* backend) {
  // Resetting the whole state also drops any scan code still owed.
  console = ConsoleState{};
  console.backend = backend;
  for (int row = 1; row <= ScreenRows; ++row) FillCells(1, row, ScreenColumns);
}

ConsoleBackend* CurrentBackend() { return console.backend; }
const Screen& CurrentScreen() { return console.screen; }

void SetTextColor(int color) {
  // The low four bits hold the foreground, and the background bits are kept; e.g. attribute 0x17
  // with colour 14 gives 0x1E.
  console.screen.attribute = static_cast<uint8_t>((console.screen.attribute & 0x70) | (color & 0x0F));
}

void SetBackground(int color) {
  // Only three background bits are taken, so bit 7 is cleared; e.g. attribute 0x8E with colour 1
  // gives 0x1E.
  console.screen.attribute = static_cast<uint8_t>((console.screen.attribute & 0x0F) | ((color & 0x07) << 4));
}

void ClearScreen() {
  for (int row = 1; row <= ScreenRows; ++row) FillCells(1, row, ScreenColumns);
  console.screen.cursorColumn = 1;
  console.screen.cursorRow = 1;
}

void ClearToEndOfLine() {
  const Screen& s = console.screen;
  // Blanks from the cursor through the last column without moving the cursor.
  FillCells(s.cursorColumn, s.cursorRow, ScreenColumns - s.cursorColumn + 1);
}

void MoveCursor(int column, int row) {
  // A position off the screen is ignored, and the cursor stays where it was.
  if (column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  console.screen.cursorColumn = column;
  console.screen.cursorRow = row;
}

int CursorColumn() { return console.screen.cursorColumn; }
int CursorRow() { return console.screen.cursorRow; }

void WriteText(std::string_view text) {
  for (char c : text) PutByte(static_cast<uint8_t>(c));
}

void WriteChar(char character) { PutByte(static_cast<uint8_t>(character)); }

void WriteNumber(long long number) { WriteText(std::to_string(number)); }

void WriteLineEnd() {
  PutByte(13);
  PutByte(10);
}

uint8_t GetKey() {
  // The second call for a key without a character returns the scan code without presenting or
  // waiting.
  if (console.pendingScanCode >= 0) {
    uint8_t scan = static_cast<uint8_t>(console.pendingScanCode);
    console.pendingScanCode = -1;
    return scan;
  }
  Present();
  KeyEvent key = console.backend->ReadKey();
  // Ctrl-C ends the program by an exception from any key wait.
  if (key.character == KeyCtrlC) throw CtrlBreakEnd();
  if (key.character == 0) console.pendingScanCode = key.scanCode;
  return key.character;
}

std::string ConsoleReadLine() {
  // At most 126 characters are kept; keys after that are ignored, while Enter, Backspace and Esc
  // still act.
  constexpr size_t maxLength = 126;
  std::string line;
  for (;;) {
    uint8_t key = GetKey();
    if (key == 0) {
      GetKey();  // a key without a character types nothing into a line
    } else if (key == KeyEnter) {
      WriteLineEnd();
      return line;
    } else if (key == KeyBackspace) {
      if (!line.empty()) {
        line.pop_back();
        WriteText("\b \b");
      }
    } else if (key == KeyEsc) {
      // Esc erases the whole line, from both the screen and the text, one character at a time.
      for (; !line.empty(); line.pop_back()) WriteText("\b \b");
    } else if (line.size() < maxLength) {
      line.push_back(static_cast<char>(key));
      WriteChar(static_cast<char>(key));
    }
  }
}

void Pause(int milliseconds) {
  Present();
  console.backend->Sleep(milliseconds);
}

// Both copies move exactly ScreenBytes, so the caller's buffer must hold that many.
void ReadScreenCells(uint8_t* cells) { std::memcpy(cells, console.screen.cells.data(), ScreenBytes); }

void WriteScreenCells(const uint8_t* cells) { std::memcpy(console.screen.cells.data(), cells, ScreenBytes); }

void SetCursorShape(int startLine, int /*endLine*/) {
  // A terminal has no scan lines: bit 5 of the start line hides the cursor, anything else shows it.
  console.screen.cursorVisible = (startLine & 0x20) == 0;
}

// Always reports mode 3.
int VideoMode() { return 3; }
