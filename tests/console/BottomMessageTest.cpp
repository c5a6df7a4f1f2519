// The bottom-of-screen message: its lines from the row, an empty line, <MORE>, the screen back.
#include "console/BottomMessage.h"

#include <string>

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"

namespace {

// Text on the upper rows only: the message's empty line moves the cursor without clearing.
void DrawUnderlyingScreen() {
  for (int row = 1; row <= 12; ++row) {
    MoveCursor(1, row);
    WriteText("under " + std::to_string(row));
  }
  MoveCursor(7, 3);
}

}  // namespace

using BottomMessage = ConsoleTest;

TEST_F(BottomMessage, ShowsItsLinesFromTheRowUntilAKeyThenRestoresTheScreen) {
  for (const int row : {BottomMessageRow, RaisedBottomMessageRow}) {
    SCOPED_TRACE(row);
    DrawUnderlyingScreen();
    const Screen before = CurrentScreen();
    Keys(console, " ");
    ShowBottomMessage(row, {"  `%First line", "  `2second"});

    const Screen& waiting = console.shown.back();  // at <MORE>
    EXPECT_EQ(TextRows(waiting, row - 1, row + 3), "\n  First line\n  second\n\n<MORE>");
    EXPECT_EQ(ColorRows(waiting, row, row + 3), "  %%%%% %%%%\n  222222\n\n222222");
    EXPECT_EQ(CurrentScreen().cells, before.cells);
    EXPECT_EQ(CursorColumn(), 7);
    EXPECT_EQ(CursorRow(), 3);
  }
}

// Without the save, the message stays for the caller to draw over.
TEST_F(BottomMessage, WrittenWithoutSavingItStaysOnTheScreen) {
  DrawUnderlyingScreen();
  Keys(console, " ");
  WriteBottomMessage(BottomMessageRow, {"  `0Player file in use."});
  EXPECT_EQ(TextRows(CurrentScreen(), BottomMessageRow, BottomMessageRow + 2), "  Player file in use.\n\n");
  EXPECT_EQ(CursorRow(), BottomMessageRow + 2);
}
