// The console operations' DOS semantics on the cell screen.
#include "console/Console.h"

#include "dos/ProgramStop.h"
#include "support/Fixtures.h"

using ConsoleOperations = ConsoleTest;

// 'a', 'b' and 'c' fill columns 78 to 80, 'd' wraps to column 1 of row 4, and the cursor ends at
// column 2.
TEST_F(ConsoleOperations, WritingPastColumn80WrapsToTheNextRow) {
  MoveCursor(78, 3);
  WriteText("abcd");
  EXPECT_EQ(console.Row(3).substr(77), "abc");
  EXPECT_EQ(console.RowTrimmed(4), "d");
  EXPECT_EQ(CursorColumn(), 2);
  EXPECT_EQ(CursorRow(), 4);
}

// The line end on row 25 scrolls every row up by one, so "top" drops off and "second" reaches row
// 1. The new blank row 25 is filled in the background in force, here Blue.
TEST_F(ConsoleOperations, WritingBelowRow25ScrollsUpOneRow) {
  MoveCursor(1, 1);
  WriteText("top");
  MoveCursor(1, 2);
  WriteText("second");
  MoveCursor(1, 25);
  SetBackground(Blue);
  WriteText("last");
  WriteLineEnd();
  EXPECT_EQ(console.RowTrimmed(1), "second");
  EXPECT_EQ(console.RowTrimmed(24), "last");
  EXPECT_EQ(console.RowTrimmed(25), "");
  EXPECT_EQ(console.Background(1, 25), Blue) << "the new row takes the current colours";
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 1);
}

// Filling the last cell wraps the cursor, and that wrap scrolls at once even without a line end,
// so the 'x' moves up to row 24.
TEST_F(ConsoleOperations, WritingTheBottomRightCellScrolls) {
  MoveCursor(80, 25);
  WriteChar('x');
  EXPECT_EQ(console.Row(24)[79], 'x');
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorColumn(), 1);
}

// In "ab\b\bX" two backspaces return to column 1 and 'X' overwrites 'a' while 'b' stays.
TEST_F(ConsoleOperations, ControlCharactersActAsOnTheDosConsole) {
  MoveCursor(1, 5);
  WriteText("ab\b\bX");
  EXPECT_EQ(console.RowTrimmed(5), "Xb") << "backspace moves left without erasing";
  MoveCursor(1, 6);
  WriteChar('\b');
  EXPECT_EQ(CursorColumn(), 1) << "backspace stops at column 1";
  // '\r' returns to column 1 so 'Z' overwrites 'a'. The cursor was at column 2 when '\n' moved it
  // down a row, so 'Y' lands in column 2 of row 7.
  WriteText("abc\rZ\nY");
  EXPECT_EQ(console.RowTrimmed(6), "Zbc");
  EXPECT_EQ(console.RowTrimmed(7), " Y") << "line feed keeps the column";
  WriteChar('\a');
  EXPECT_EQ(console.bells, 1);
  EXPECT_EQ(console.RowTrimmed(7), " Y") << "the bell writes nothing";
}

TEST_F(ConsoleOperations, ClearToEndOfLineBlanksInCurrentColoursAndKeepsTheCursor) {
  MoveCursor(1, 4);
  WriteText("0123456789");
  MoveCursor(5, 4);
  SetBackground(Blue);
  ClearToEndOfLine();
  EXPECT_EQ(console.RowTrimmed(4), "0123");
  EXPECT_EQ(console.Background(5, 4), Blue);
  EXPECT_EQ(console.Background(80, 4), Blue);
  EXPECT_EQ(console.Background(4, 4), Black);
  EXPECT_EQ(CursorColumn(), 5);
  EXPECT_EQ(CursorRow(), 4);
}

// Each setter changes only its own half of the attribute: Yellow 14 on Black gives 0x0E, and White
// on Blue gives 0x1F.
TEST_F(ConsoleOperations, ColoursAreSetIndependently) {
  SetBackground(Blue);
  SetTextColor(Yellow);
  SetBackground(Black);
  WriteChar('a');
  EXPECT_EQ(console.Attribute(1, 1), 0x0E);
  SetTextColor(White);
  SetBackground(Blue);
  WriteChar('b');
  EXPECT_EQ(console.Attribute(2, 1), 0x1F);
}

// An out-of-range column or row is not clamped; the whole move is dropped and the cursor stays at
// 10,10.
TEST_F(ConsoleOperations, MoveCursorOffTheScreenIsIgnored) {
  MoveCursor(10, 10);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}}) {
    MoveCursor(column, row);
    EXPECT_EQ(CursorColumn(), 10);
    EXPECT_EQ(CursorRow(), 10);
  }
}

// A value beyond 16 bits such as 653834 must still be written whole, and there is no padding or
// sign space.
TEST_F(ConsoleOperations, NumbersAreDecimalUnpadded) {
  WriteNumber(-32768);
  WriteChar(' ');
  WriteNumber(653834);
  EXPECT_EQ(console.RowTrimmed(1), "-32768 653834");
}

// The key without a character is read as two keys, 0 and then its scan code, and both come before
// the 'a' typed after it.
TEST_F(ConsoleOperations, KeyWithoutCharacterComesAsZeroThenScanCode) {
  console.PressExtended(ScanUp);
  console.Type("a");
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(GetKey(), ScanUp);
  EXPECT_EQ(GetKey(), 'a');
}

// Ctrl-C read by GetKey ends the program by throwing ProgramEnd, which carries the exit status and
// the text written on the way out.
TEST_F(ConsoleOperations, CtrlCEndsTheProgramWithStatus255) {
  console.Press(KeyCtrlC);
  try {
    GetKey();
    FAIL() << "Ctrl-C must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 255);
    EXPECT_EQ(end.farewell, "^C\r\n");
  }
}

// presents counts the times the screen is shown: once before the key read and once before the
// pause. The pause only advances the simulated clock, by exactly 20 ms.
TEST_F(ConsoleOperations, TheScreenIsShownBeforeEveryKeyWaitAndPause) {
  console.Type("a");
  int before = console.presents;
  GetKey();
  Pause(20);
  EXPECT_EQ(console.presents, before + 2);
  EXPECT_EQ(console.elapsedMs, 20);
}

// The backspace removes 'X', the Left arrow adds nothing, and Enter ends the input and also moves
// the cursor to column 1 of the next row.
TEST_F(ConsoleOperations, ConsoleReadLineEditsAndEndsOnEnter) {
  MoveCursor(1, 20);
  console.Type("abX\b");
  console.PressExtended(ScanLeft);  // types nothing
  console.Type("c\r");
  EXPECT_EQ(ConsoleReadLine(), "abc");
  EXPECT_EQ(console.RowTrimmed(20), "abc");
  EXPECT_EQ(CursorRow(), 21);
  EXPECT_EQ(CursorColumn(), 1);

  // Esc throws away "xyz" both from the input and from the screen, so only "q" is left on row 21.
  console.Type(
      "xyz\x1b"
      "q\r");
  EXPECT_EQ(ConsoleReadLine(), "q") << "Esc removes everything typed";
  EXPECT_EQ(console.RowTrimmed(21), "q");
}

// Of 130 typed characters only the first 126 are kept, and the rest are dropped before the Enter.
TEST_F(ConsoleOperations, ConsoleReadLineKeepsAtMost126Characters) {
  console.Type(std::string(130, 'a') + "\r");
  EXPECT_EQ(ConsoleReadLine(), std::string(126, 'a'));
}
