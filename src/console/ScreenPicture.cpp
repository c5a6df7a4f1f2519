#include "console/ScreenPicture.h"

#include <cstdint>

#include "dos/CodePage437.h"

namespace {

constexpr const char* Palette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

constexpr int WhiteColor = 15;
constexpr int BaselineOffset = 12;  // from the cell's top; room below for descenders
constexpr int CursorHeight = 2;     // the last two of the cell's sixteen lines, as ShowCursor sets

// Blanks draw nothing but their background, as the terminal treats them.
bool IsBlank(uint8_t character) { return character == ' ' || character == 0 || character == 255; }

int Foreground(const Screen& screen, int column, int row) { return screen.AttributeAt(column, row) & 0x0F; }
// The blink bit is ignored, as the terminal ignores it.
int Background(const Screen& screen, int column, int row) { return (screen.AttributeAt(column, row) >> 4) & 0x07; }

int X(int column) { return (column - 1) * PictureCellWidth; }
int Y(int row) { return (row - 1) * PictureCellHeight; }

void AppendRect(std::string& out, int x, int y, int width, int height, int color) {
  out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" fill=\"" + Palette[color] + "\"/>\n";
}

void AppendEscapedGlyph(std::string& out, uint8_t character) {
  switch (character) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: AppendCp437Glyph(out, character, true); break;
  }
}

// One rect per run of one background colour; black is the picture's own ground.
void AppendBackgrounds(std::string& out, const Screen& screen, int row) {
  int column = 1;
  while (column <= ScreenColumns) {
    const int color = Background(screen, column, row);
    int end = column;
    while (end < ScreenColumns && Background(screen, end + 1, row) == color) ++end;
    if (color != 0) AppendRect(out, X(column), Y(row), (end - column + 1) * PictureCellWidth, PictureCellHeight, color);
    column = end + 1;
  }
}

// Cells first to last in one colour; each glyph has its own x, so the columns hold in any
// font. xml:space goes on each text: browsers collapse blanks when it is only on the root.
void AppendTextRun(std::string& out, const Screen& screen, int row, int first, int last) {
  std::string xs;
  std::string glyphs;
  for (int column = first; column <= last; ++column) {
    if (column > first) xs += ' ';
    xs += std::to_string(X(column));
    AppendEscapedGlyph(glyphs, screen.CharAt(column, row));
  }
  out += "<text x=\"" + xs + "\" y=\"" + std::to_string(Y(row) + BaselineOffset) + "\" fill=\"" +
         Palette[Foreground(screen, first, row)] + "\" xml:space=\"preserve\">" + glyphs + "</text>\n";
}

// A run holds the cells of one foreground colour; the blanks between them join it, since
// their own foreground shows nowhere.
void AppendTexts(std::string& out, const Screen& screen, int row) {
  int first = 0;
  int last = 0;
  for (int column = 1; column <= ScreenColumns; ++column) {
    if (IsBlank(screen.CharAt(column, row))) continue;
    if (first != 0 && Foreground(screen, column, row) != Foreground(screen, first, row)) {
      AppendTextRun(out, screen, row, first, last);
      first = 0;
    }
    if (first == 0) first = column;
    last = column;
  }
  if (first != 0) AppendTextRun(out, screen, row, first, last);
}

// An underline in the cell's foreground colour, as the PC draws its cursor; white where
// that colour would vanish into the background.
void AppendCursor(std::string& out, const Screen& screen) {
  const int column = screen.cursorColumn;
  const int row = screen.cursorRow;
  if (!screen.cursorVisible || column < 1 || column > ScreenColumns || row < 1 || row > ScreenRows) return;
  int color = Foreground(screen, column, row);
  if (color == Background(screen, column, row)) color = WhiteColor;
  AppendRect(out, X(column), Y(row) + PictureCellHeight - CursorHeight, PictureCellWidth, CursorHeight, color);
}

}  // namespace

std::string ScreenToSvg(const Screen& screen) {
  const std::string width = std::to_string(ScreenColumns * PictureCellWidth);
  const std::string height = std::to_string(ScreenRows * PictureCellHeight);
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height + "\" viewBox=\"0 0 " +
         width + " " + height + "\"" +
         " font-family=\"'DejaVu Sans Mono', Consolas, 'Liberation Mono', Menlo, monospace\" font-size=\"15\">\n";
  AppendRect(out, 0, 0, ScreenColumns * PictureCellWidth, ScreenRows * PictureCellHeight, 0);
  for (int row = 1; row <= ScreenRows; ++row) AppendBackgrounds(out, screen, row);
  for (int row = 1; row <= ScreenRows; ++row) AppendTexts(out, screen, row);
  AppendCursor(out, screen);
  out += "</svg>\n";
  return out;
}
