#include "console/Prompts.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "dos/UpperCase.h"

void MorePrompt() {
  WriteColor("`2<MORE>");
  // One key, whole: the scan code of a key without a character must not reach the screen below.
  if (GetKey() == 0) GetKey();
  // 26 backspaces, not 6: a prompt started further right also erases text before it.
  for (int i = 0; i < 26; ++i) WriteChar('\b');
  ClearToEndOfLine();
}

std::string ReadLineInput(int maxLength) {
  const int startColumn = CursorColumn();
  std::string text;
  for (;;) {
    uint8_t key = GetKey();
    if (key == KeyEnter) return text;
    if (key == KeyBackspace) {
      if (!text.empty()) text.pop_back();
      // The erase follows the cursor column alone, not the text.
      if (CursorColumn() > startColumn) WriteText("\b \b");
      continue;
    }
    if (static_cast<int>(text.size()) < maxLength) {
      text.push_back(static_cast<char>(key));
      WriteChar(static_cast<char>(key));
    }
  }
}

char AskYesNo(char defaultAnswer) {
  for (;;) {
    uint8_t key = GetKey();
    if (key == 0) {
      // Skip the scan code: 89 (the code of Y) must never confirm a deletion.
      GetKey();
      continue;
    }
    char answer = UpperCaseChar(static_cast<char>(key));
    if (key == KeyEnter) return defaultAnswer;
    if (answer == 'Y' || answer == 'N') return answer;
  }
}
