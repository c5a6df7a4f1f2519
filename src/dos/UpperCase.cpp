/*
 * Upper-cases a string one byte at a time through UpperCaseChar.
 */
#include "dos/UpperCase.h"

char UpperCaseChar(char character) {
  // 'q' is 16 past 'a', so it becomes 16 past 'A': 'Q'.
  return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A') : character;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseChar(c);
  return result;
}
