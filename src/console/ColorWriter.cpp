#include "console/ColorWriter.h"

#include "console/Console.h"

namespace {
constexpr std::string_view CodeCharacters = "1234567890!@#$%";  // colours 1 to 15 in order
constexpr char CodeMark = '`';
}  // namespace

int ColorOfCode(char codeCharacter) {
  size_t index = CodeCharacters.find(codeCharacter);
  return index == std::string_view::npos ? -1 : static_cast<int>(index) + 1;
}

void WriteColor(std::string_view text) {
  // A backquote that is not followed by a code character (possible in names and paths read
  // from files) is shown as it stands, and the codes after it still take effect.
  size_t from = 0;
  for (size_t mark = text.find(CodeMark); mark != std::string_view::npos; mark = text.find(CodeMark, mark + 1)) {
    if (mark + 1 >= text.size()) break;
    int color = ColorOfCode(text[mark + 1]);
    if (color < 0) continue;
    WriteText(text.substr(from, mark - from));
    SetTextColor(color);
    from = mark + 2;
    mark = from - 1;
  }
  WriteText(text.substr(from));
}

void WriteColorLine(std::string_view text) {
  WriteColor(text);
  WriteLineEnd();
}
