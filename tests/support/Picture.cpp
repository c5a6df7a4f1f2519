#include "support/Picture.h"

#include <string_view>

namespace {

constexpr std::string_view ColorCodes = ".1234567890!@#$%";  // colours 0 to 15

std::string RowOf(const Screen& screen, int row, bool colors) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) {
    const uint8_t character = screen.CharAt(column, row);
    const bool blank = character == ' ' || character == 0;
    if (!colors) text.push_back(static_cast<char>(character));
    else text.push_back(blank ? ' ' : ColorCodes[screen.AttributeAt(column, row) & 0x0F]);
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string Rows(const Screen& screen, int firstRow, int lastRow, bool colors) {
  std::string picture;
  for (int row = firstRow; row <= lastRow; ++row) {
    if (row > firstRow) picture += '\n';
    picture += RowOf(screen, row, colors);
  }
  return picture;
}

}  // namespace

std::string TextRows(const Screen& screen, int firstRow, int lastRow) { return Rows(screen, firstRow, lastRow, false); }

std::string ColorRows(const Screen& screen, int firstRow, int lastRow) { return Rows(screen, firstRow, lastRow, true); }

std::string OneColor(std::string_view text, char code) {
  std::string colors(text);
  for (char& c : colors)
    if (c != ' ' && c != '\n') c = code;
  return colors;
}
