// The field editor opens and closes its field on the screen as the layout says.
#include <string>

#include "console/Console.h"
#include "console/Cursor.h"
#include "console/FieldEditor.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"

namespace {

constexpr int Row = 9;
constexpr int Column = 15;
const std::string Label(Column - 1, '-');  // what stands left of the field

int BackgroundOf(const Screen& screen, int column) { return (screen.AttributeAt(column, Row) >> 4) & 0x07; }

// The columns from first to last whose background is blue, as a text of B and . marks.
std::string BlueMarks(const Screen& screen, int first, int last) {
  std::string marks;
  for (int column = first; column <= last; ++column) marks += BackgroundOf(screen, column) == Blue ? 'B' : '.';
  return marks;
}

// Opens 10 cells wide and redraws 7, as a field whose old value may be wider than its edit.
FieldLayout BlueField() {
  return FieldLayout{.row = Row,
                     .firstColumn = Column,
                     .openBlanks = 10,
                     .redrawBlanks = 7,
                     .background = Blue,
                     .showsCursor = true,
                     .rightLimit = 7,
                     .accepted = CharacterRange('0', '9') | CharacterRange('a', 'z') | CharactersOf("`")};
}

}  // namespace

using FieldOpening = ConsoleTest;

TEST_F(FieldOpening, OpensBlueWithTheValueInWhiteAndTheCursorShown) {
  HideCursor();
  MoveCursor(1, Row);
  WriteText(Label + "1234567890ABCDEF");
  Keys(console, "{Enter}");
  EXPECT_EQ(EditField(BlueField(), "653834").text, "653834");

  ASSERT_FALSE(console.shown.empty());
  const Screen& open = console.shown.front();  // waiting for the first key
  EXPECT_EQ(open.cursorVisible, true);
  EXPECT_EQ(open.cursorColumn, Column);
  EXPECT_EQ(open.cursorRow, Row);
  EXPECT_EQ(console.RowTrimmed(Row), Label + "653834    ABCDEF")
      << "the opening blanks cover 10 cells, not the rest of the old text";
  EXPECT_EQ(BlueMarks(open, Column - 1, Column + 10), ".BBBBBBBBBB.");
  EXPECT_EQ(ColorRows(open, Row, Row).substr(Column - 1, 6), "%%%%%%");
}

TEST_F(FieldOpening, ClosesOnBlackWithTheCursorHiddenAfterEnterAndEsc) {
  for (const char* keys : {"{Enter}", "12{Esc}", "{Esc}"}) {
    SCOPED_TRACE(keys);
    ShowCursor();
    Keys(console, keys);
    EditField(BlueField(), "5");
    EXPECT_EQ(CurrentScreen().attribute >> 4, Black);
    EXPECT_FALSE(CurrentScreen().cursorVisible);
  }
}

// The value shows as every redraw shows it: a colour code in a stored text stays text.
TEST_F(FieldOpening, TheValueOpensRaw) {
  Keys(console, "{Enter}");
  EditField(BlueField(), "`4ab");
  EXPECT_EQ(console.RowTrimmed(Row), std::string(Label.size(), ' ') + "`4ab");
  EXPECT_EQ(ColorRows(console.shown.front(), Row, Row).substr(Column - 1), "%%%%");
}

TEST_F(FieldOpening, TheCellsOpenedBeyondTheRedrawWidthStayBlue) {
  Keys(console, "9{Enter}");
  EXPECT_EQ(EditField(BlueField(), "653834").text, "9");
  EXPECT_EQ(console.RowTrimmed(Row), std::string(Label.size(), ' ') + "9");
  EXPECT_EQ(BlueMarks(CurrentScreen(), Column, Column + 10), "BBBBBBBBBB.");
}

// A layout without opening leaves what the caller has written, its colours and the cursor alone.
TEST_F(FieldOpening, ALayoutWithoutOpeningTouchesNeitherColoursNorCursor) {
  for (const bool cursorVisible : {true, false}) {
    SCOPED_TRACE(cursorVisible);
    ClearScreen();
    if (cursorVisible) ShowCursor();
    else HideCursor();
    SetBackground(Black);
    SetTextColor(Green);
    MoveCursor(1, Row);
    WriteText("  : C:\\LORD\\");
    Keys(console, "{Enter}");
    const FieldLayout layout{.row = Row, .firstColumn = 5, .accepted = CharacterRange('A', 'Z')};
    EXPECT_EQ(EditField(layout, "C:\\LORD\\").text, "C:\\LORD\\");
    EXPECT_EQ(console.RowTrimmed(Row), "  : C:\\LORD\\");
    EXPECT_EQ(CurrentScreen().attribute, (Black << 4) | Green);
    EXPECT_EQ(CurrentScreen().cursorVisible, cursorVisible);
    EXPECT_EQ(console.shown.back().cursorVisible, cursorVisible) << "while editing";
  }
}
