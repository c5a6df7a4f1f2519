// The screen as an SVG picture: runs of one colour, cell positions, glyphs, backgrounds, cursor.
#include "console/ScreenPicture.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Cursor.h"
#include "support/Fixtures.h"

namespace {

// The search resumes one past each match, so overlapping matches would count too; "<text" and
// "<rect" cannot overlap themselves.
int Count(const std::string& text, const std::string& piece) {
  int count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

}  // namespace

using ScreenPicture = ConsoleTest;

TEST_F(ScreenPicture, EachRunOfOneColourIsOneTextWithACellPositionPerGlyph) {
  WriteColor("  `2Go `5[S]`2 & <here>");
  const std::string svg = ScreenToSvg(CurrentScreen());
  // Cells are 9 pixels wide, so the two leading blanks put "G" in column 3 at x = (3-1)*9 = 18,
  // and y 12 is the text line of row 1.
  EXPECT_NE(svg.find("<text x=\"18 27\" y=\"12\" fill=\"#00AA00\" xml:space=\"preserve\">Go</text>"), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<text x=\"45 54 63\" y=\"12\" fill=\"#AA00AA\" xml:space=\"preserve\">[S]</text>"),
            std::string::npos)
      << svg;
  // The markup characters come out as entities, and the blank between them still has its own x,
  // 117.
  EXPECT_NE(svg.find("<text x=\"81 90 99 108 117 126 135 144\" y=\"12\" fill=\"#00AA00\" xml:space=\"preserve\">&amp; "
                     "&lt;here&gt;</text>"),
            std::string::npos)
      << "a blank inside a run keeps its cell: " << svg;
  // Three texts in all: the leading blanks and the rest of the empty screen make none.
  EXPECT_EQ(Count(svg, "<text"), 3);
}

TEST_F(ScreenPicture, GlyphsAreTheCodePage437Ones) {
  MoveCursor(1, 25);
  WriteText("\xFE\xC4\xB3\xDB");
  const std::string svg = ScreenToSvg(CurrentScreen());
  // Row 25 gives y = (25-1)*16 + 12 = 396, and each code-page byte written becomes its own Unicode
  // glyph.
  EXPECT_NE(svg.find("y=\"396\" fill=\"#AAAAAA\" xml:space=\"preserve\">\u25A0\u2500\u2502\u2588</text>"),
            std::string::npos)
      << svg;
}

TEST_F(ScreenPicture, BackgroundsAreOneRectPerRunAndTheCursorAnUnderline) {
  HideCursor();
  // The cursor is the only 2-pixel-high rect, so this find shows nothing is drawn for a hidden
  // cursor.
  EXPECT_EQ(ScreenToSvg(CurrentScreen()).find("height=\"2\""), std::string::npos) << "no cursor while it is hidden";
  MoveCursor(30, 5);
  SetBackground(Blue);
  SetTextColor(Yellow);
  WriteText("C:\\LORD\\  ");
  SetBackground(Red);
  WriteText("  ");
  SetBackground(Black);
  MoveCursor(30, 5);
  ShowCursor();
  const std::string svg = ScreenToSvg(CurrentScreen());
  EXPECT_EQ(Count(svg, "<rect"), 4) << svg;
  EXPECT_NE(svg.find("<rect x=\"261\" y=\"64\" width=\"90\" height=\"16\" fill=\"#0000AA\"/>"), std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<rect x=\"351\" y=\"64\" width=\"18\" height=\"16\" fill=\"#AA0000\"/>"), std::string::npos)
      << svg;
  // The underline sits at the bottom of the 16-pixel cell, 64 + 14 = 78, and takes the yellow of
  // the text under it.
  EXPECT_NE(svg.find("<rect x=\"261\" y=\"78\" width=\"9\" height=\"2\" fill=\"#FFFF55\"/>"), std::string::npos)
      << "the cursor in the cell's own colour: " << svg;
}

TEST_F(ScreenPicture, ACursorOnABlankOfItsBackgroundsColourStillShows) {
  SetTextColor(Black);
  ClearScreen();
  ShowCursor();
  // Black text on a black blank would hide the cursor, so it is drawn white, at row 1: y = 0 + 14.
  EXPECT_NE(ScreenToSvg(CurrentScreen()).find("<rect x=\"0\" y=\"14\" width=\"9\" height=\"2\" fill=\"#FFFFFF\"/>"),
            std::string::npos);
}
