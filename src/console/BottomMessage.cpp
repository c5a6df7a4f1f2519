/*
 * Writes colour lines from column 1 of a row, then an empty line and <MORE>; ShowBottomMessage
 * wraps this between saving and restoring the screen, so the message leaves the screen as it was.
 */
#include "console/BottomMessage.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Prompts.h"
#include "console/ScreenSave.h"

void ShowBottomMessage(int row, std::initializer_list<std::string_view> lines) {
  SaveScreen();
  WriteBottomMessage(row, lines);
  RestoreScreen();
}

void WriteBottomMessage(int row, std::initializer_list<std::string_view> lines) {
  MoveCursor(1, row);
  for (std::string_view line : lines) WriteColorLine(line);
  WriteLineEnd();
  MorePrompt();
}
