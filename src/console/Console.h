// Console operations with DOS console semantics on the program's cell screen.
// Console.cpp: the operations; HeadlessConsole: the test backend; terminal/: the real one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/Backend.h"
#include "console/Screen.h"

// Colours 0-15 of the standard PC text palette.
// clang-format off
enum Color : int {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
  DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White
};
// clang-format on

// Scan codes of the keys without a character, as GetKey delivers them after a 0.
// clang-format off
enum ScanCode : uint8_t {
  ScanF1 = 59, ScanF10 = 68, ScanHome = 71, ScanUp = 72, ScanPageUp = 73, ScanLeft = 75,
  ScanRight = 77, ScanEnd = 79, ScanDown = 80, ScanPageDown = 81, ScanInsert = 82, ScanDelete = 83,
  ScanF11 = 133, ScanF12 = 134
};
// clang-format on

constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeyCtrlC = 3;

// Installs the backend (not owned) and brings the console to its start state:
// blank screen in light grey on black, cursor at 1,1 and visible, no key pending.
void StartConsole(ConsoleBackend* backend);
ConsoleBackend* CurrentBackend();

void SetTextColor(int color);
void SetBackground(int color);
void ClearScreen();
void ClearToEndOfLine();
void MoveCursor(int column, int row);  // off the screen: ignored
int CursorColumn();
int CursorRow();
void WriteText(std::string_view text);
void WriteChar(char character);
void WriteNumber(long long number);
void WriteLineEnd();
// One key; a key without a character gives 0 and then, on the next call, its scan code.
// Ctrl-C ends the program (throws ProgramEnd with status 255).
uint8_t GetKey();
// A line with echo, at most 126 characters; Backspace removes the last, Esc all.
std::string ConsoleReadLine();
void Pause(int milliseconds);
void ReadScreenCells(uint8_t* cells);         // ScreenBytes bytes
void WriteScreenCells(const uint8_t* cells);  // ScreenBytes bytes
void SetCursorShape(int startLine, int endLine);
int VideoMode();  // 3: colour text; 7 would be monochrome

const Screen& CurrentScreen();
