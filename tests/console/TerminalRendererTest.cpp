// The renderer: what it sends is checked by playing it on a small terminal model and by
// counting bytes, frame after frame.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Cursor.h"
#include "console/MarkerMenu.h"
#include "console/terminal/Renderer.h"
#include "dos/CodePage437.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"

namespace {

// Maps a PC colour index (attribute bits 0-2) to its ANSI number, whose red and blue bits are
// swapped: PC 1, blue, is ANSI 4, and PC 6, brown, is ANSI 3.
constexpr int AnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A model of the terminal, just large enough for the sequences the renderer may send:
// CUP, CUU/CUD/CUF/CUB, CR, LF, EL, ED 2, SGR, cursor visibility and shape; autowrap off.
struct TerminalModel {
  // A glyph holds the UTF-8 bytes written to the cell; a colour of -1 is the terminal's default,
  // which erases also leave as the foreground.
  struct Cell {
    std::string glyph = " ";
    int foreground = -1;  // ANSI 0-15 (8-15 bright), -1 the default
    int background = -1;
  };
  int columns, rows;
  std::vector<Cell> cells;
  // Both are 1-based, as CUP counts them.
  int row = 1, column = 1;
  int foreground = -1, background = -1;
  // bold turns foreground 0-7 into 8-15 when a glyph is written; underline records that the cursor
  // shape request was seen.
  bool bold = false, cursorShown = true, underline = false;

  TerminalModel(int columns_, int rows_)
      : columns(columns_), rows(rows_), cells(static_cast<size_t>(columns_ * rows_)) {}
  // Column first, then row, both 1-based, row-major: At(1, 2) is index 80 on an 80-column model.
  Cell& At(int c, int r) { return cells[static_cast<size_t>((r - 1) * columns + (c - 1))]; }

  // A line feed on the last row fails the test, since the renderer must never make the terminal
  // scroll.
  void Play(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if (byte == '\r') {
        column = 1;
        ++i;
        continue;
      }
      if (byte == '\n') {
        ASSERT_LT(row, rows) << "a line feed would scroll";
        ++row;
        ++i;
        continue;
      }
      if (byte == 0x1b) {
        i = Sequence(bytes, i);
        continue;
      }
      ASSERT_GE(byte, 0x20) << "control byte " << int(byte) << " sent";
      // The length comes from the UTF-8 lead byte: E2 gives 3, so "\xe2\x96\xa0" fills one cell.
      size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      Cell& cell = At(column, row);
      cell.glyph = bytes.substr(i, length);
      // Bold with foreground 3 stores 11, the same number ExpectShows derives for a bright
      // attribute, so both colour styles compare alike.
      cell.foreground = foreground >= 0 && bold && foreground < 8 ? foreground + 8 : foreground;
      cell.background = background;
      // Autowrap is off: a glyph in the last column leaves the cursor there instead of moving to
      // the next row.
      if (column < columns) ++column;
      i += length;
    }
  }

  // Only CSI sequences are accepted; the parameters run up to the first byte in 0x40-0x7E, and the
  // index just past that final byte is returned.
  size_t Sequence(const std::string& bytes, size_t i) {
    EXPECT_EQ(bytes[i + 1], '[');
    size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    std::string parameters = bytes.substr(i + 2, end - i - 2);
    char final = bytes[end];
    std::vector<int> numbers;
    // Private "?" parameters are not parsed into numbers; h and l compare them as text.
    if (parameters.empty() || parameters[0] != '?') {
      std::string number;
      for (char c : parameters + ";") {
        if (c == ';') {
          // An empty parameter becomes -1, so "\x1b[m" yields {-1}, which Graphics treats as a
          // reset.
          numbers.push_back(number.empty() ? -1 : std::stoi(number));
          number.clear();
        } else if (c != ' ') number += c;
      }
    }
    // A missing, empty or zero parameter counts as 1, so "\x1b[9H" is row 9, column 1, and
    // "\x1b[D" moves one column left.
    auto count = [&](size_t k) { return k < numbers.size() && numbers[k] > 0 ? numbers[k] : 1; };
    switch (final) {
      case 'H':
        row = count(0);
        column = count(1);
        break;
      case 'A': row -= count(0); break;
      case 'B': row += count(0); break;
      case 'C': column += count(0); break;
      case 'D': column -= count(0); break;
      case 'K':
        // EL erases from the cursor to the right margin in the current background, which is why
        // the renderer must set the background before erasing.
        for (int c = column; c <= columns; ++c) At(c, row) = Cell{" ", -1, background};
        break;
      case 'J':
        EXPECT_EQ(parameters, "2");
        for (Cell& cell : cells) cell = Cell{" ", -1, background};
        break;
      case 'm': Graphics(numbers); break;
      case 'h':
        EXPECT_EQ(parameters, "?25");
        cursorShown = true;
        break;
      case 'l':
        EXPECT_EQ(parameters, "?25");
        cursorShown = false;
        break;
      case 'q':
        EXPECT_EQ(parameters, "4 ");
        underline = true;
        break;
      default: ADD_FAILURE() << "unexpected sequence final " << final;
    }
    // Every sequence must leave the cursor on the terminal, so cursor moves that would go past an
    // edge fail here instead of being clamped.
    EXPECT_TRUE(row >= 1 && row <= rows && column >= 1 && column <= columns) << "cursor off the terminal";
    return end + 1;
  }

  // Bright colours come either as 90-97 or as bold with 30-37; anything else the renderer sends
  // fails the test.
  void Graphics(const std::vector<int>& numbers) {
    for (int n : numbers) {
      if (n == 0 || n == -1) {
        foreground = background = -1;
        bold = false;
      } else if (n == 1) bold = true;
      else if (n == 22) bold = false;
      else if (n >= 30 && n <= 37) foreground = n - 30;
      else if (n >= 90 && n <= 97) foreground = n - 90 + 8;
      else if (n >= 40 && n <= 47) background = n - 40;
      else ADD_FAILURE() << "unexpected SGR " << n;
    }
  }
};

// Screen cells interleave a character byte and an attribute byte, and Screen::Offset gives the
// character byte's index for a column and row.
void Put(Screen& screen, int column, int row, const std::string& text, uint8_t attribute) {
  for (char c : text) {
    screen.cells[Screen::Offset(column, row)] = static_cast<uint8_t>(c);
    screen.cells[Screen::Offset(column, row) + 1] = attribute;
    ++column;
  }
}

Screen BlankScreen() {
  Screen screen;
  for (size_t i = 0; i < screen.cells.size(); i += 2) {
    screen.cells[i] = ' ';
    screen.cells[i + 1] = 0x07;
  }
  // Hiding the cursor keeps cursor sequences out of tests that only look at cells.
  screen.cursorVisible = false;
  return screen;
}

// A screen much like the main menu: text in several colours, a marker, blanks between.
Screen MenuLikeScreen() {
  Screen screen = BlankScreen();
  // 0x0F is bright white on black.
  Put(screen, 3, 3, "The Flushko IGM for LORD Configuration v3.2", 0x00 | 0x0F);
  Put(screen, 3, 5, "Written by Zebulon Quaffe", 0x02);
  for (int row = 9; row <= 14; ++row) {
    Put(screen, 3, row, "[", 0x02);
    Put(screen, 4, row, "S", 0x05);
    Put(screen, 5, row, "]etup the Flushko ", 0x02);
    Put(screen, 23, row, "(do this FIRST!)", 0x04);
  }
  Put(screen, 1, 9, "\xfe", 0x02);
  return screen;
}

// Every visible cell of the model shows what the screen holds, in its colours.
void ExpectShows(TerminalModel& model, const Screen& screen, int firstRow, bool utf8 = true) {
  // Screen row firstRow lands on terminal row 1, so with firstRow 2 screen row 25 is terminal row
  // 24.
  for (int row = firstRow; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      uint8_t character = screen.CharAt(column, row);
      uint8_t attribute = screen.AttributeAt(column, row);
      // Spaces, NUL and 255 all look blank, so they compare as a space and only their background
      // is checked, since an erase leaves the default foreground.
      bool blank = character == ' ' || character == 0 || character == 255;
      std::string glyph;
      AppendCp437Glyph(glyph, blank ? ' ' : character, utf8);
      const TerminalModel::Cell& cell = model.At(column, row - firstRow + 1);
      // Bit 3 adds 8 for bright: 0x0E gives AnsiColor[6] + 8 = 11, bright yellow.
      int foreground = AnsiColor[attribute & 7] + (attribute & 8);
      ASSERT_EQ(cell.glyph, glyph) << "column " << column << " row " << row;
      ASSERT_EQ(cell.background, AnsiColor[(attribute >> 4) & 7]) << "column " << column << " row " << row;
      if (!blank) {
        ASSERT_EQ(cell.foreground, foreground) << "column " << column << " row " << row;
      }
    }
  }
  // The cursor must be shown and placed only when it is visible on a row the terminal shows;
  // otherwise it must be hidden.
  if (screen.cursorVisible && screen.cursorRow >= firstRow) {
    EXPECT_TRUE(model.cursorShown);
    EXPECT_EQ(model.row, screen.cursorRow - firstRow + 1);
    EXPECT_EQ(model.column, screen.cursorColumn);
  } else {
    EXPECT_FALSE(model.cursorShown);
  }
}

// A renderer whose frames are played on a model terminal of the given size.
struct Rig {
  Renderer renderer;
  TerminalModel model;
  // The size is set before any frame, so the first Frame already knows how many rows it has and
  // where to start.
  Rig(int columns = 80, int rows = 25, RendererOptions options = {}) : renderer(options), model(columns, rows) {
    renderer.SetTerminalSize(columns, rows);
  }
  std::string Show(const Screen& screen) {
    std::string bytes = renderer.Frame(screen);
    model.Play(bytes);
    return bytes;
  }
};

TEST(TerminalRenderer, FirstPaintClearsThenDrawsEveryCell) {
  Rig rig;
  Screen screen = MenuLikeScreen();
  std::string bytes = rig.Show(screen);
  // rfind at position 0 is a prefix test: the first paint resets colours, homes and clears before
  // drawing.
  EXPECT_EQ(bytes.rfind("\x1b[0;40m\x1b[H\x1b[2J", 0), 0u) << "starts by clearing to black";
  ExpectShows(rig.model, screen, 1);
  EXPECT_LT(bytes.size(), 500u);
}

TEST(TerminalRenderer, IdenticalFrameSendsNothing) {
  Rig rig;
  Screen screen = MenuLikeScreen();
  rig.Show(screen);
  // The renderer compares each frame with what it last sent, so an unchanged screen costs no
  // bytes.
  EXPECT_EQ(rig.Show(screen), "");
  screen.cursorVisible = true;
  screen.cursorColumn = 7;
  screen.cursorRow = 20;
  rig.Show(screen);
  EXPECT_EQ(rig.Show(screen), "") << "with the cursor shown";
}

TEST(TerminalRenderer, MarkerMoveIsAFewBytes) {
  Rig rig;
  Screen screen = MenuLikeScreen();
  rig.Show(screen);
  Put(screen, 1, 9, " ", 0x02);
  Put(screen, 1, 10, "\xfe", 0x02);
  std::string bytes = rig.Show(screen);
  // The pen was red from the last row drawn; row 10 is reached by LF CR.
  EXPECT_EQ(bytes, "\x1b[9H \n\r\x1b[32m\xe2\x96\xa0");
  ExpectShows(rig.model, screen, 1);
}

TEST(TerminalRenderer, TwoCellChangeAndColourStateKept) {
  Rig rig;
  Screen screen = MenuLikeScreen();
  rig.Show(screen);
  Put(screen, 40, 20, "AB", 0x0E);
  std::string bytes = rig.Show(screen);
  // 0x0E is sent as 93, bright yellow from the 90-97 range, with no bold.
  EXPECT_NE(bytes.find("\x1b[93mAB"), std::string::npos) << bytes;
  EXPECT_LE(bytes.size(), 15u) << bytes;
  Put(screen, 10, 22, "C", 0x0E);
  bytes = rig.Show(screen);
  // No "m" at all means no SGR was sent for the second yellow letter.
  EXPECT_EQ(bytes.find("m"), std::string::npos) << "yellow is still set: " << bytes;
  EXPECT_EQ(bytes.back(), 'C');
  Put(screen, 10, 22, "C", 0x1E);
  // After "C" the cursor is at column 11; CUB moves it back one, and only 44 is sent because the
  // foreground stays the same.
  EXPECT_EQ(rig.Show(screen), "\x1b[D\x1b[44mC") << "only the background changes";
  ExpectShows(rig.model, screen, 1);
}

TEST(TerminalRenderer, FourLetterChange) {
  Rig rig;
  Screen screen = MenuLikeScreen();
  Put(screen, 30, 20, "Nope", 0x0F);
  rig.Show(screen);
  Put(screen, 30, 20, "Yup ", 0x0F);
  std::string bytes = rig.Show(screen);
  // Only the letters that differ, plus a move, fit in 20 bytes.
  EXPECT_LE(bytes.size(), 20u) << bytes;
  ExpectShows(rig.model, screen, 1);
}

TEST(TerminalRenderer, RowEndingInBlanksIsErased) {
  Rig rig;
  Screen screen = MenuLikeScreen();
  rig.Show(screen);
  Put(screen, 3, 3, "Short", 0x0F);
  Put(screen, 8, 3, std::string(73, ' '), 0x07);
  std::string bytes = rig.Show(screen);
  // The 73 trailing blanks are erased with EL rather than written out.
  EXPECT_NE(bytes.find("\x1b[K"), std::string::npos) << bytes;
  EXPECT_LT(bytes.size(), 20u);
  ExpectShows(rig.model, screen, 1);

  // A blue tail is erased in blue: the background is set before the erase.
  Put(screen, 1, 24, std::string(80, ' '), 0x17);
  bytes = rig.Show(screen);
  EXPECT_NE(bytes.find("\x1b[44m\x1b[K"), std::string::npos) << bytes;
  ExpectShows(rig.model, screen, 1);
}

TEST(TerminalRenderer, WiderTerminalErasesOnlyBlackTails) {
  Rig rig(100, 30);
  Screen screen = MenuLikeScreen();
  rig.Show(screen);
  Put(screen, 1, 24, std::string(80, ' '), 0x17);
  EXPECT_EQ(rig.Show(screen).find("\x1b[K"), std::string::npos) << "a blue erase would colour columns 81-100";
  ExpectShows(rig.model, screen, 1);
  // Background 0 comes from the first paint's "\x1b[0;40m" before the clear; the screen's blue
  // never spills past column 80.
  for (int column = 81; column <= 100; ++column) EXPECT_EQ(rig.model.At(column, 24).background, 0);
}

TEST(TerminalRenderer, ResizeOrInvalidateRepaintsEverything) {
  Rig rig;
  Screen screen = MenuLikeScreen();
  std::string first = rig.Show(screen);
  rig.renderer.SetTerminalSize(80, 25);
  // Setting the same size again still forces a full repaint, byte for byte the same as the first.
  EXPECT_EQ(rig.Show(screen), first);
  rig.renderer.Invalidate();
  rig.model = TerminalModel(80, 25);
  // The glyph stands in the fresh model to show that the repaint clears what it did not draw.
  rig.model.At(50, 20).glyph = "x";  // whatever the terminal showed before is cleared
  EXPECT_EQ(rig.Show(screen), first);
  ExpectShows(rig.model, screen, 1);
}

TEST(TerminalRenderer, TwentyFourRowsShowScreenRowsTwoToTwentyFive) {
  Rig rig(80, 24);
  Screen screen = MenuLikeScreen();
  Put(screen, 1, 25, "bottom row", 0x07);
  Put(screen, 80, 25, "!", 0x07);
  rig.Show(screen);
  // With 24 rows, screen row 1 is dropped, so the renderer starts at screen row 2.
  EXPECT_EQ(rig.renderer.FirstRow(), 2);
  ExpectShows(rig.model, screen, 2);
  EXPECT_EQ(rig.model.At(3, 2).glyph, "T") << "screen row 3 on terminal row 2";

  // The cursor on row 1, which is not shown, is hidden; on row 25 it is on terminal row 24.
  screen.cursorVisible = true;
  screen.cursorRow = 1;
  rig.Show(screen);
  EXPECT_FALSE(rig.model.cursorShown);
  screen.cursorRow = 25;
  screen.cursorColumn = 11;
  rig.Show(screen);
  ExpectShows(rig.model, screen, 2);
}

TEST(TerminalRenderer, CursorShownAsUnderlineOnceAndHidden) {
  Rig rig;
  Screen screen = BlankScreen();
  rig.Show(screen);
  screen.cursorVisible = true;
  screen.cursorColumn = 5;
  screen.cursorRow = 3;
  // Showing the cursor moves it, makes it visible and sets the underline shape "4 q".
  EXPECT_EQ(rig.Show(screen), "\x1b[3;5H\x1b[?25h\x1b[4 q");
  screen.cursorVisible = false;
  EXPECT_EQ(rig.Show(screen), "\x1b[?25l");
  screen.cursorVisible = true;
  EXPECT_EQ(rig.Show(screen), "\x1b[?25h") << "the shape is set once";
}

TEST(TerminalRenderer, LinuxConsoleShowsBrightAsBold) {
  Rig rig(80, 25, RendererOptions{true, true, false});
  Screen screen = BlankScreen();
  Put(screen, 1, 1, "A", 0x0E);
  Put(screen, 2, 1, "B", 0x06);
  Put(screen, 3, 1, "C", 0x0C);
  std::string bytes = rig.Show(screen);
  // With these options bright is bold plus 30-37: 0x0E is "1;33"; B keeps 33, so only 22 is sent
  // to drop bold; 0x0C is "1;31".
  EXPECT_NE(bytes.find("\x1b[1;33mA\x1b[22mB\x1b[1;31mC"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[9"), std::string::npos);
  ExpectShows(rig.model, screen, 1);
}

TEST(TerminalRenderer, AsciiFallbackWithoutUtf8) {
  Rig rig(80, 25, RendererOptions{false, false, true});
  Screen screen = MenuLikeScreen();
  Put(screen, 1, 20, "\xc9\xcd\xbb\x01", 0x07);
  std::string bytes = rig.Show(screen);
  for (char c : bytes) EXPECT_GE(static_cast<unsigned char>(c), 0u) << "all ASCII";
  // Every byte sent is below 0x80, and the marker at row 9 column 1 comes out as "#".
  for (char c : bytes) ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
  EXPECT_EQ(rig.model.At(1, 9).glyph, "#");
  ExpectShows(rig.model, screen, 1, false);
}

// Random edits, frame after frame: the terminal always ends up showing the screen.
void RandomFrames(int columns, int rows, RendererOptions options, unsigned seed) {
  // A fixed seed makes every run produce the same frames, so a failing frame can be reproduced.
  Rig rig(columns, rows, options);
  std::mt19937 engine(seed);
  // Masking to 31 bits keeps the value non-negative, so each % below gives a value in range.
  auto random = [&engine] { return static_cast<int>(engine() & 0x7FFFFFFF); };
  Screen screen = MenuLikeScreen();
  int firstRow = rows == 24 ? 2 : 1;
  for (int frame = 0; frame < 300; ++frame) {
    int edits = random() % 6;
    for (int e = 0; e < edits; ++e) {
      int row = 1 + random() % ScreenRows;
      int column = 1 + random() % ScreenColumns;
      // One edit in four runs up to 80 cells long; the rest up to 6.
      int length = 1 + random() % (random() % 4 == 0 ? 80 : 6);
      uint8_t attribute = static_cast<uint8_t>(random() % 4 == 0 ? random() % 256 : 0x07);
      std::string text;
      // The text stops at column ScreenColumns, so no edit runs past the end of its row.
      for (int i = 0; i < length && column + i <= ScreenColumns; ++i)
        text += static_cast<char>(random() % 3 == 0 ? ' ' : random() % 256);
      Put(screen, column, row, text, attribute);
    }
    screen.cursorVisible = random() % 3 == 0;
    screen.cursorColumn = 1 + random() % ScreenColumns;
    screen.cursorRow = 1 + random() % ScreenRows;
    // An occasional Invalidate forces a full repaint in the middle of incremental frames.
    if (random() % 50 == 0) rig.renderer.Invalidate();
    rig.Show(screen);
    ExpectShows(rig.model, screen, firstRow, options.utf8);
    // Stops at the first frame that went wrong and reports its number.
    if (::testing::Test::HasFailure()) FAIL() << "frame " << frame;
    // Frame is called without playing the bytes: an empty result shows the renderer's record of
    // the terminal matches the screen just drawn.
    ASSERT_EQ(rig.renderer.Frame(screen), "") << "frame " << frame << " repeated";
  }
}

TEST(TerminalRenderer, RandomFramesKeepTheTerminalRight) {
  RandomFrames(80, 25, {}, 1);
  RandomFrames(80, 24, {}, 2);
  RandomFrames(120, 40, {}, 3);
  RandomFrames(80, 25, RendererOptions{true, true, false}, 4);
  RandomFrames(80, 25, RendererOptions{false, false, true}, 5);
}

}  // namespace

// The byte targets on the real main menu, as drawn by the menu code (bench/terminal_bytes
// reports the same figures).
class TerminalRendererMenu : public ConsoleTest {};

TEST_F(TerminalRendererMenu, MainMenuStaysWithinItsByteTargets) {
  SetBackground(Black);
  ClearScreen();
  HideCursor();
  DrawMainMenu();
  DrawSelectionMarker();
  Screen menu = CurrentScreen();
  Rig rig;
  // The real menu as the menu code draws it on the fixture's console, checked for size on the
  // first paint.
  std::string first = rig.Show(menu);
  EXPECT_LE(first.size(), 960u);
  ExpectShows(rig.model, menu, 1);
  EXPECT_EQ(rig.Show(menu), "");

  Keys(console, "{Down}");
  // The scripted Down key moves the marker within rows 9-14, and sending that move must stay
  // within 24 bytes.
  MoveMarker(GetKey(), 9, 14);
  std::string move = rig.Show(CurrentScreen());
  EXPECT_LE(move.size(), 24u);
  ExpectShows(rig.model, CurrentScreen(), 1);
}
