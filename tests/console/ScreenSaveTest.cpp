// Save/restore of the whole screen and the cursor shape routines.
#include "console/Cursor.h"
#include "console/ScreenSave.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "support/Fixtures.h"

using ScreenSave = ConsoleTest;

TEST_F(ScreenSave, RestoreBringsBackEveryCellAndTheCursor) {
  for (int row = 1; row <= ScreenRows; ++row) {
    // Each row gets its own colours and "cell" at its own column, so every row differs from the
    // others.
    SetTextColor(row % 16);
    SetBackground(row % 8);
    MoveCursor(row, row);
    WriteText("cell");
  }
  MoveCursor(7, 11);
  // The snapshot is taken before SaveScreen so the comparison after RestoreScreen covers every
  // cell, colours included.
  const Screen before = CurrentScreen();
  SaveScreen();
  SetBackground(Black);
  for (int row = 19; row <= 25; ++row) {
    MoveCursor(1, row);
    ClearToEndOfLine();
    WriteColor("`%over");
  }
  RestoreScreen();
  EXPECT_EQ(CurrentScreen().cells, before.cells);
  // The cursor was moved by the overwriting loop, so 7,11 can only come from the saved copy.
  EXPECT_EQ(CursorColumn(), 7);
  EXPECT_EQ(CursorRow(), 11);
}

TEST_F(ScreenSave, RestoreCanRepeatAndKeepsTheColourInForce) {
  MoveCursor(1, 1);
  WriteText("saved");
  SaveScreen();
  ClearScreen();
  SetTextColor(Green);
  RestoreScreen();
  ClearScreen();
  // A second restore after another clear still brings the text back, so restoring does not use up
  // the saved copy.
  RestoreScreen();
  EXPECT_EQ(console.RowTrimmed(1), "saved");
  // The low four bits are the foreground: the Green set after the save stays in force rather than
  // being replaced by the saved colour.
  EXPECT_EQ(CurrentScreen().attribute & 0x0F, Green);
}

TEST_F(ScreenSave, RestoreBeforeAnySaveBlanksTheScreenAndLeavesTheCursor) {
  WriteText("x");
  MoveCursor(4, 5);
  RestoreScreen();
  // With nothing saved, restore fills with zero characters and zero attributes instead of blanks
  // in grey.
  EXPECT_EQ(console.Attribute(1, 1), 0);
  EXPECT_EQ(console.Row(1)[0], '\0');
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(CursorRow(), 5);
}

TEST_F(ScreenSave, CursorRoutinesHideAndShow) {
  HideCursor();
  EXPECT_FALSE(CurrentScreen().cursorVisible);
  ShowCursor();
  EXPECT_TRUE(CurrentScreen().cursorVisible);
  BlankCursor();
  EXPECT_FALSE(CurrentScreen().cursorVisible);
  DefaultCursor();
  EXPECT_TRUE(CurrentScreen().cursorVisible);
  EXPECT_FALSE(MonochromeDisplay());
}
