#include "console/terminal/Renderer.h"

#include <algorithm>

#include "dos/CodePage437.h"

namespace {

// DOS colour order (blue first) to ANSI order (red first).
constexpr int AnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsBlankCharacter(uint8_t character) { return character == ' ' || character == 0 || character == 255; }

std::string Csi(int count, char final) {
  std::string out = "\x1b[";
  if (count != 1) out += std::to_string(count);
  out += final;
  return out;
}

std::string CursorPosition(int row, int column) {
  std::string out = "\x1b[";
  if (row != 1 || column != 1) out += std::to_string(row);
  if (column != 1) out += ";" + std::to_string(column);
  return out + "H";
}

const std::string& Shorter(const std::string& a, const std::string& b) { return b.size() < a.size() ? b : a; }

}  // namespace

void Renderer::SetTerminalSize(int columns, int rows) {
  terminalColumns_ = columns;
  firstRow_ = rows == ScreenRows - 1 ? 2 : 1;
  visibleRows_ = ScreenRows - firstRow_ + 1;
  Invalidate();
}

void Renderer::Invalidate() {
  known_ = false;
  pen_ = Pen{};
  cursorRow_ = cursorColumn_ = 0;
  cursorShown_ = -1;
  shapeSet_ = false;
}

Renderer::Look Renderer::LookOf(const Screen& screen, int column, int row) {
  uint8_t character = screen.CharAt(column, row);
  uint8_t attribute = screen.AttributeAt(column, row) & 0x7F;
  if (IsBlankCharacter(character)) return Look{' ', static_cast<uint8_t>(attribute & 0x70)};
  return Look{character, attribute};
}

Renderer::Look& Renderer::Shown(int column, int terminalRow) {
  return shown_[static_cast<size_t>((terminalRow - 1) * ScreenColumns + (column - 1))];
}

std::string Renderer::Frame(const Screen& screen) {
  std::string out;
  if (!known_) ClearTerminal(out);
  for (int row = 1; row <= visibleRows_; ++row) DrawRow(out, screen, row);
  PlaceCursor(out, screen);
  return out;
}

void Renderer::ClearTerminal(std::string& out) {
  // Erasing uses the current background, so the whole terminal becomes black blanks, which
  // is what an empty DOS screen shows; the picture is then known without sending a cell.
  out += "\x1b[0;40m\x1b[H\x1b[2J";
  pen_ = Pen{-1, 0, false};
  shown_.fill(Look{' ', 0});
  cursorRow_ = cursorColumn_ = 1;
  known_ = true;
}

void Renderer::DrawRow(std::string& out, const Screen& screen, int terminalRow) {
  int row = ScreenRowOf(terminalRow);
  int lastChanged = 0;
  for (int column = ScreenColumns; column >= 1 && lastChanged == 0; --column)
    if (!(LookOf(screen, column, row) == Shown(column, terminalRow))) lastChanged = column;
  if (lastChanged == 0) return;

  // The blanks that end the row, all of one background: erase-to-end-of-line can paint them.
  Look tail = LookOf(screen, ScreenColumns, row);
  int tailStart = ScreenColumns + 1;
  while (tail.Blank() && tailStart > 1 && LookOf(screen, tailStart - 1, row) == tail) --tailStart;
  // On a wider terminal the erase also colours the cells beyond column 80; only black is harmless there.
  bool mayErase = tailStart <= ScreenColumns && (tail.attribute == 0 || terminalColumns_ == ScreenColumns);

  for (int column = 1; column <= lastChanged; ++column) {
    Look look = LookOf(screen, column, row);
    if (look == Shown(column, terminalRow)) continue;
    MoveTo(out, screen, terminalRow, column);
    if (mayErase && column >= tailStart && lastChanged - column + 1 > 3) {
      SetPen(out, look);
      out += "\x1b[K";
      for (int c = column; c <= ScreenColumns; ++c) Shown(c, terminalRow) = look;
      return;
    }
    SetPen(out, look);
    PutCell(out, look, column);
    Shown(column, terminalRow) = look;
  }
}

void Renderer::PutCell(std::string& out, Look look, int column) {
  AppendCp437Glyph(out, look.character, options_.utf8);
  // With autowrap off the cursor stays in the last column, or moves past 80 on a wider
  // terminal: either way the next move is explicit.
  cursorColumn_ = column < ScreenColumns ? column + 1 : 0;
}

void Renderer::PlaceCursor(std::string& out, const Screen& screen) {
  int terminalRow = screen.cursorRow - firstRow_ + 1;
  bool visible = screen.cursorVisible && terminalRow >= 1;
  if (!visible) {
    if (cursorShown_ != 0) out += "\x1b[?25l";
    cursorShown_ = 0;
    return;
  }
  MoveTo(out, screen, terminalRow, screen.cursorColumn);
  if (cursorShown_ != 1) out += "\x1b[?25h";
  if (!shapeSet_ && options_.underlineCursor) out += "\x1b[4 q";  // an underline, as the PC cursor is
  cursorShown_ = 1;
  shapeSet_ = true;
}

// The cheapest way from the cursor to the cell: an absolute position, or a relative step,
// or writing again the unchanged cells in between when that is shorter.
void Renderer::MoveTo(std::string& out, const Screen& screen, int terminalRow, int column) {
  if (cursorRow_ == terminalRow && cursorColumn_ == column) return;
  std::string best = CursorPosition(terminalRow, column);
  if (cursorRow_ != 0) {
    std::string vertical;
    int down = terminalRow - cursorRow_;
    if (down > 0 && down <= 3)
      vertical.assign(static_cast<size_t>(down), '\n');  // raw output: a line feed keeps the column
    else if (down > 0) vertical = Csi(down, 'B');
    else if (down < 0) vertical = Csi(-down, 'A');

    auto horizontal = [&](int from) {
      std::string step;
      if (from < column) {
        step = Csi(column - from, 'C');
        std::string again = Resend(screen, terminalRow, from, column);
        if (!again.empty() && again.size() < step.size()) step = again;
      } else if (from > column) {
        step = Csi(from - column, 'D');
      }
      return step;
    };
    if (cursorColumn_ != 0) best = Shorter(best, vertical + horizontal(cursorColumn_));
    best = Shorter(best, vertical + "\r" + horizontal(1));
  }
  out += best;
  cursorRow_ = terminalRow;
  cursorColumn_ = column;
}

// The glyphs of cells from..to-1 as the terminal shows them, if the current pen draws them
// unchanged; empty otherwise.
std::string Renderer::Resend(const Screen& screen, int terminalRow, int from, int to) const {
  if (to - from > 8) return {};
  std::string out;
  for (int column = from; column < to; ++column) {
    Look look = LookOf(screen, column, ScreenRowOf(terminalRow));
    if (!(look == shown_[static_cast<size_t>((terminalRow - 1) * ScreenColumns + (column - 1))]) || !PenFits(look))
      return {};
    AppendCp437Glyph(out, look.character, options_.utf8);
  }
  return out;
}

bool Renderer::PenFits(Look look) const {
  int background = (look.attribute >> 4) & 0x07;
  if (look.Blank()) return pen_.background == background;
  return pen_.background == background && pen_.foreground == (look.attribute & 0x0F);
}

void Renderer::SetPen(std::string& out, Look look) {
  if (PenFits(look)) return;
  std::string parameters;
  auto add = [&](int value) {
    if (!parameters.empty()) parameters += ';';
    parameters += std::to_string(value);
  };
  int foreground = look.attribute & 0x0F;
  int background = (look.attribute >> 4) & 0x07;
  if (!look.Blank() && pen_.foreground != foreground) {
    bool bright = foreground >= 8;
    int ansi = AnsiColor[foreground & 7];
    if (!options_.brightAsBold) {
      add((bright ? 90 : 30) + ansi);
    } else {
      if (bright != pen_.bold) add(bright ? 1 : 22);
      if (pen_.foreground < 0 || (pen_.foreground & 7) != (foreground & 7)) add(30 + ansi);
      pen_.bold = bright;
    }
    pen_.foreground = foreground;
  }
  if (pen_.background != background) {
    add(40 + AnsiColor[background]);
    pen_.background = background;
  }
  out += "\x1b[" + parameters + "m";
}
