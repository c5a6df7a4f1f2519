// Turns the cell screen into the bytes that bring a terminal from the picture it shows to the
// new one: only changed cells, with colours and cursor kept between frames. Pure: no I/O.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/Screen.h"

struct RendererOptions {
  bool utf8 = true;             // glyphs as UTF-8, else ASCII stand-ins
  bool brightAsBold = false;    // TERM=linux: bright foregrounds as bold 30-37, not 90-97
  bool underlineCursor = true;  // DECSCUSR for the shown cursor (the Linux console lacks it)
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {}) : options_(options) {}

  // A terminal of 25 rows or more shows the screen at its top left; one of exactly 24 rows
  // shows screen rows 2-25. Smaller sizes are the caller's to refuse. Forgets the picture.
  void SetTerminalSize(int columns, int rows);
  // Forgets what the terminal shows: the next frame clears it and paints everything.
  void Invalidate();
  // The bytes that make the terminal show this screen, cursor included; empty when it already does.
  std::string Frame(const Screen& screen);

  int FirstRow() const { return firstRow_; }

 private:
  // What a cell looks like: a blank is only its background, blink is not shown.
  struct Look {
    uint8_t character = ' ';
    uint8_t attribute = 0;
    bool operator==(const Look&) const = default;
    bool Blank() const { return character == ' '; }
  };
  struct Pen {
    int foreground = -1;  // DOS colour 0-15, -1 unknown
    int background = -1;  // DOS colour 0-7, -1 unknown
    bool bold = false;
  };

  static Look LookOf(const Screen& screen, int column, int row);
  Look& Shown(int column, int terminalRow);
  void ClearTerminal(std::string& out);
  void DrawRow(std::string& out, const Screen& screen, int terminalRow);
  void PlaceCursor(std::string& out, const Screen& screen);
  void MoveTo(std::string& out, const Screen& screen, int terminalRow, int column);
  std::string Resend(const Screen& screen, int terminalRow, int from, int to) const;
  void SetPen(std::string& out, Look look);
  void PutCell(std::string& out, Look look, int column);
  bool PenFits(Look look) const;
  int ScreenRowOf(int terminalRow) const { return terminalRow + firstRow_ - 1; }

  RendererOptions options_;
  int terminalColumns_ = ScreenColumns;
  int visibleRows_ = ScreenRows;
  int firstRow_ = 1;                                      // the screen row shown on the terminal's first row
  bool known_ = false;                                    // false: the terminal's contents are unknown
  std::array<Look, ScreenColumns * ScreenRows> shown_{};  // by terminal row
  Pen pen_;
  int cursorRow_ = 0;  // terminal position, 0 unknown
  int cursorColumn_ = 0;
  int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
  bool shapeSet_ = false;
};
