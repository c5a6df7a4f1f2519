/*
 * Renders a screen's cells as text. Rows walks the chosen rows, RowOf reads every column through
 * CellOf and trims trailing blanks, and the Layer decides whether a cell gives its character, its
 * foreground code or its background code. OneColor builds the expected colour text for a plain
 * string.
 */
#include "support/Picture.h"

#include <string_view>

namespace {

// A character's position in this string is its colour number, so an attribute of 0x1E has
// foreground 14 and shows as '$'.
constexpr std::string_view ColorCodes = ".1234567890!@#$%";  // colours 0 to 15

enum class Layer { Text, Foreground, Background };

char CellOf(const Screen& screen, int column, int row, Layer layer) {
  const uint8_t character = screen.CharAt(column, row);
  const uint8_t attribute = screen.AttributeAt(column, row);
  // Spaces and NUL cells never show a foreground colour, so ColorRows leaves them blank.
  const bool blank = character == ' ' || character == 0;
  switch (layer) {
    case Layer::Text: return static_cast<char>(character);
    case Layer::Foreground: return blank ? ' ' : ColorCodes[attribute & 0x0F];
    // Only bits 4 to 6 count as the background; bit 7 is ignored, so an attribute of 0x80 alone
    // gives a blank.
    case Layer::Background: return (attribute & 0x70) == 0 ? ' ' : ColorCodes[attribute >> 4 & 0x07];
  }
  return ' ';
}

std::string RowOf(const Screen& screen, int row, Layer layer) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) text.push_back(CellOf(screen, column, row, layer));
  // On an all-blank row, find_last_not_of gives npos, npos + 1 wraps to 0, and the whole row
  // becomes "".
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string Rows(const Screen& screen, int firstRow, int lastRow, Layer layer) {
  std::string picture;
  for (int row = firstRow; row <= lastRow; ++row) {
    // Line ends go only between rows, so rows 1 to 17 give 16 of them.
    if (row > firstRow) picture += '\n';
    picture += RowOf(screen, row, layer);
  }
  return picture;
}

}  // namespace

std::string TextRows(const Screen& screen, int firstRow, int lastRow) {
  return Rows(screen, firstRow, lastRow, Layer::Text);
}

std::string ColorRows(const Screen& screen, int firstRow, int lastRow) {
  return Rows(screen, firstRow, lastRow, Layer::Foreground);
}

std::string BackgroundRows(const Screen& screen, int firstRow, int lastRow) {
  return Rows(screen, firstRow, lastRow, Layer::Background);
}

std::string OneColor(std::string_view text, char code) {
  std::string colors(text);
  for (char& c : colors)
    if (c != ' ' && c != '\n') c = code;
  return colors;
}
