// Texts with inline colour codes.
#include "console/ColorWriter.h"

#include "console/Console.h"
#include "support/Fixtures.h"
#include "support/Picture.h"

using ColorWriter = ConsoleTest;

// The test walks the code string so that the character at index i must select colour i + 1; for
// example '0' is the tenth character and so selects colour 10, which the table below expects as
// LightGreen.
TEST_F(ColorWriter, EveryCodeCharacterSelectsItsColour) {
  const std::string_view codes = "1234567890!@#$%";
  for (size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(ColorOfCode(codes[i]), static_cast<int>(i) + 1);
  }
  // Letters, a blank, other punctuation and the backquote itself are not codes and give -1.
  for (char notACode : std::string_view("A ^&*`")) EXPECT_EQ(ColorOfCode(notACode), -1) << notACode;
}

TEST_F(ColorWriter, TheMenuExampleIsWrittenInItsColours) {
  WriteColor("`2  [`5S`2]etup the Flushko `4(do this FIRST!)");
  EXPECT_EQ(console.RowTrimmed(1), "  [S]etup the Flushko (do this FIRST!)");
  // ColorRows shows each cell's colour as its code character, and blank cells show as blanks even
  // when written in a colour.
  EXPECT_EQ(ColorRows(CurrentScreen(), 1, 1), "  2522222 222 2222222 444 4444 4444444");
  EXPECT_EQ(CurrentScreen().attribute & 0x0F, Red) << "the last code stays in force";
  EXPECT_EQ(CursorRow(), 1) << "WriteColor ends no line";
}

// One row of the table: the input, row 1 trimmed afterwards, the foreground still in force, and
// the cursor column it ends at.
struct WriterCase {
  const char* text;
  const char* shown;  // row 1
  int colorAfter;
  int cursorColumnAfter;
};

class ColorWriterCases : public ConsoleTest, public ::testing::WithParamInterface<WriterCase> {};

// Starting from LightGrey lets a text with no valid code prove that the colour is left as it was.
TEST_P(ColorWriterCases, WritesTextAndLeavesColour) {
  const WriterCase& c = GetParam();
  SetTextColor(LightGrey);
  WriteColor(c.text);
  EXPECT_EQ(console.RowTrimmed(1), c.shown);
  EXPECT_EQ(CurrentScreen().attribute & 0x0F, c.colorAfter);
  EXPECT_EQ(CursorColumn(), c.cursorColumnAfter);
}

// Worked case "a`Zb`4c": 'a' is written, "`Z" is no code so both characters show, then 'b', "`4"
// switches to Red and 'c' follows, which is five cells and cursor column 6. In "``2x" the first
// backquote is followed by another backquote, which is no code, so it shows, and "`2" then selects
// Green.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorWriterCases,
    ::testing::Values(WriterCase{"", "", LightGrey, 1}, WriterCase{"%50 plain", "%50 plain", LightGrey, 10},
                      WriterCase{"`2", "", Green, 1}, WriterCase{"`2`%", "", White, 1},
                      WriterCase{"ab`0", "ab", LightGreen, 3}, WriterCase{"`!x", "x", LightCyan, 2},
                      // A backquote with no code after it (from a file) shows as it stands and the writer goes on.
                      WriterCase{"a`Zb`4c", "a`Zbc", Red, 6}, WriterCase{"end`", "end`", LightGrey, 5},
                      WriterCase{"``2x", "`x", Green, 3}, WriterCase{"`", "`", LightGrey, 2}));

// The attribute holds the background in its high four bits and the foreground in its low four, so
// a code replaces only the low bits: Blue 1 with White 15 gives 0x1F and with Green 2 gives 0x12.
TEST_F(ColorWriter, TheBackgroundIsKeptUnderCodedText) {
  SetBackground(Blue);
  WriteColor("`%a`2b");
  EXPECT_EQ(console.Attribute(1, 1), 0x1F);
  EXPECT_EQ(console.Attribute(2, 1), 0x12);
}

TEST_F(ColorWriter, WriteColorLineEndsTheLine) {
  WriteColorLine("");
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorColumn(), 1);
  // A high byte such as 0xFE is written as a character and is not taken as a code or control.
  WriteColorLine("`2\xFE");
  EXPECT_EQ(console.Row(2)[0], '\xFE');
  EXPECT_EQ(console.Foreground(1, 2), Green);
  EXPECT_EQ(CursorRow(), 3);
}
