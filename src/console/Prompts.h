// Small keyboard routines shared by the screens.
#pragma once
#include <string>
#include <string_view>

// "<MORE>" in green, one key, then the prompt erased (26 backspaces and ClearToEndOfLine).
void MorePrompt();
// Typed text with echo; Backspace erases; Enter ends. Every other key is stored, a key
// without a character as two characters (0 and its scan code).
std::string ReadLineInput(int maxLength);
// Y, N or Enter (the default). Only the Y and N keys themselves answer: the scan code of a
// key without a character is skipped, never taken as a letter.
char AskYesNo(char defaultAnswer);
