// MorePrompt, ReadLineInput, AskYesNo and UpperCase.
#include "console/Prompts.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "dos/UpperCase.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"

using Prompts = ConsoleTest;

// After the key, the prompt started at column 1 leaves its row blank, puts the cursor back at
// column 1, and leaves green in force.
TEST_F(Prompts, MorePromptAtColumn1LeavesItsRowBlank) {
  MoveCursor(1, 24);
  Keys(console, " ");
  MorePrompt();
  EXPECT_EQ(console.RowTrimmed(24), "");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CurrentScreen().attribute & 0x0F, Green) << "green stays in force";
}

// With the cursor at column 30 after 29 'x's, the row keeps only its first 9 'x's after the key
// and the cursor ends at column 10.
TEST_F(Prompts, MorePromptAtColumn30ErasesFromColumn10) {
  MoveCursor(1, 10);
  WriteText(std::string(29, 'x'));
  Keys(console, "a");
  MorePrompt();
  EXPECT_EQ(console.RowTrimmed(10), std::string(9, 'x'));
  EXPECT_EQ(CursorColumn(), 10);
}

// With no key left, the prompt throws OutOfKeys while waiting, so the screen is seen as it stood:
// "<MORE>" all in colour 2.
TEST_F(Prompts, MorePromptShowsMoreInGreenUntilAKey) {
  MoveCursor(1, 20);
  // Peek at the screen while the prompt waits: the key script runs out there.
  EXPECT_THROW(MorePrompt(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(20), "<MORE>");
  EXPECT_EQ(ColorRows(CurrentScreen(), 20, 20), "222222");
}

// The prompt takes both halves of the key, the 0 and the scan code, so only 'z' is left to read.
TEST_F(Prompts, MorePromptTakesAKeyWithoutCharacterWhole) {
  Keys(console, "{Up}z");
  MorePrompt();
  EXPECT_EQ(GetKey(), 'z') << "the scan code must not reach the next key read";
}

// The 21st 'a' is dropped at the limit. Enter adds nothing on screen, so the cursor stays after
// the 20 'a's at column 3 + 20 = 23.
TEST_F(Prompts, ReadLineInputStopsAtItsLimit) {
  MoveCursor(3, 21);
  Keys(console, std::string(21, 'a') + "{Enter}");
  EXPECT_EQ(ReadLineInput(20), std::string(20, 'a'));
  EXPECT_EQ(console.RowTrimmed(21), "  " + std::string(20, 'a'));
  EXPECT_EQ(CursorColumn(), 23) << "Enter neither echoes nor ends the line";
}

// Backspace on an empty input leaves alone the text written before the input began.
TEST_F(Prompts, ReadLineInputBackspaceOnEmptyErasesNothing) {
  MoveCursor(1, 5);
  WriteText("ab");
  Keys(console, "{Bs}{Bs}{Enter}");
  EXPECT_EQ(ReadLineInput(20), "");
  EXPECT_EQ(console.RowTrimmed(5), "ab");
  EXPECT_EQ(CursorColumn(), 3);
}

TEST_F(Prompts, ReadLineInputBackspaceErasesTheLastCharacter) {
  MoveCursor(1, 5);
  Keys(console, "abc{Bs}{Enter}");
  EXPECT_EQ(ReadLineInput(20), "ab");
  EXPECT_EQ(console.RowTrimmed(5), "ab");
}

// Esc is kept as byte 0x1B, and Left as a 0 followed by its scan code, which shows here as 'K'.
// With a limit of 5, "1234" leaves room for one byte, so only the 0 is stored and the scan code is
// lost.
TEST_F(Prompts, ReadLineInputStoresEscAndKeysWithoutCharacter) {
  Keys(console, "a{Esc}{Left}{Enter}");
  EXPECT_EQ(ReadLineInput(20), std::string("a\x1b\0K", 4));

  Keys(console, "1234{Left}{Enter}");
  EXPECT_EQ(ReadLineInput(5), std::string("1234\0", 5)) << "only the 0 fits";
}

// The echo uses the colours in force: Blue background with White text gives attribute 0x1F.
TEST_F(Prompts, ReadLineInputEchoesInTheFieldColours) {
  SetBackground(Blue);
  SetTextColor(White);
  Keys(console, "x{Enter}");
  ReadLineInput(20);
  EXPECT_EQ(console.Attribute(1, 1), 0x1F);
}

struct AnswerCase {
  const char* keys;
  char defaultAnswer;
  char expected;
};

// Each case must use up exactly its keys, as KeysLeft checks. Enter takes the default, '5' and Esc
// are passed over, and a scan code arriving after a 0 never counts as an answer, even one with the
// code of Y or N.
TEST_F(Prompts, AskYesNoAnswers) {
  // F-key combinations deliver scan code 89, the code of Y: never a yes.
  const AnswerCase cases[] = {
      {"y", 'N', 'Y'},
      {"Y", 'N', 'Y'},
      {"n", 'Y', 'N'},
      {"{Enter}", 'N', 'N'},
      {"{Enter}", 'Y', 'Y'},
      {"5{Esc}y", 'N', 'Y'},
      {"{Scan89}{Enter}", 'N', 'N'},
      {"{Scan78}y", 'N', 'Y'},
      {"{Scan13}n", 'Y', 'N'},
  };
  for (const AnswerCase& c : cases) {
    Keys(console, c.keys);
    EXPECT_EQ(AskYesNo(c.defaultAnswer), c.expected);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
  EXPECT_EQ(console.RowTrimmed(1), "") << "AskYesNo writes nothing";
}

// Only a to z change. The 0x84 byte, '{' and '`' stay as they are, and an empty text stays empty.
TEST_F(Prompts, UpperCaseChangesOnlyAToZ) {
  EXPECT_EQ(UpperCase("c:\\lord\\x1"), "C:\\LORD\\X1");
  EXPECT_EQ(UpperCase("\x84z{`"), "\x84Z{`");
  EXPECT_EQ(UpperCase(""), "");
}
