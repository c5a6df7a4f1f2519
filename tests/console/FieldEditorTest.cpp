// The shared in-place field editor: first key replaces, editing keys edit in place.
#include "console/FieldEditor.h"

#include "console/Console.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"

namespace {
// The shared layout: row 5 from column 30, 33 blanks redrawn, Right stopping at position 33, room
// for 255 characters, path characters only, and lower-case keys turned to upper case.
FieldLayout PathLikeField() {
  FieldLayout layout;
  layout.row = 5;
  layout.firstColumn = 30;
  layout.redrawBlanks = 33;
  layout.rightLimit = 33;
  layout.capacity = 255;
  layout.accepted = CharactersOf("0123456789:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  layout.upperCaseKeys = true;
  return layout;
}
}  // namespace

using FieldEditor = ConsoleTest;

// The first accepted key, "d" turned to "D", replaces the whole old text instead of inserting into
// it, and the redraw blanks clear the old text on screen.
TEST_F(FieldEditor, TheFirstCharacterReplacesTheWholeText) {
  Keys(console, "d:{Enter}");
  FieldResult result = EditField(PathLikeField(), "C:\\LORD\\");
  EXPECT_EQ(result.text, "D:");
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(console.RowTrimmed(5), std::string(29, ' ') + "D:");
}

// With Del then Right on "ABC", Del removes 'A' at position 1, Right steps past 'B', and 'Z' is
// inserted before 'C', giving "BZC".
TEST_F(FieldEditor, AnEditingKeyFirstKeepsTheTextForEditing) {
  Keys(console, "{End}X{Enter}");
  EXPECT_EQ(EditField(PathLikeField(), "C:\\LORD\\").text, "C:\\LORD\\X");

  Keys(console, "{Bs}{Bs}{Enter}");
  EXPECT_EQ(EditField(PathLikeField(), "ABC").text, "ABC") << "Backspace at position 1 deletes nothing";

  Keys(console, "{Del}{Right}Z{Enter}");
  EXPECT_EQ(EditField(PathLikeField(), "ABC").text, "BZC");
}

// The right limit of 4 puts the furthest position at column 30 + 3 = 33. Running out of keys
// throws OutOfKeys, which lets the test read the cursor while the edit is still going on.
TEST_F(FieldEditor, HomeLeftRightAndTheRightLimit) {
  FieldLayout layout = PathLikeField();
  layout.rightLimit = 4;
  Keys(console, Repeat("{Right}", 6));
  EXPECT_THROW(EditField(layout, "12"), OutOfKeys);
  EXPECT_EQ(CursorColumn(), 33) << "right stops at position 4";

  Keys(console, Repeat("{Right}", 6) + "789{Enter}");
  EXPECT_EQ(EditField(layout, "12").text, "12789") << "typing goes on past the limit";

  // The second Left at position 1 does nothing, so '0' is inserted at the front.
  Keys(console, "{End}{Left}{Home}{Left}0{Enter}");
  EXPECT_EQ(EditField(layout, "12").text, "012");
}

// With escCancels left at its default, Esc cancels and returns an empty text. When it is turned
// off, Esc is ignored and "AB" has already replaced "OLD".
TEST_F(FieldEditor, EscCancelsOrIsIgnored) {
  Keys(console, "AB{Esc}");
  FieldResult cancelled = EditField(PathLikeField(), "OLD");
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.text, "");

  FieldLayout layout = PathLikeField();
  layout.escCancels = false;
  Keys(console, "AB{Esc}{Enter}");
  EXPECT_EQ(EditField(layout, "OLD").text, "AB");
}

// '.', '-', '_' and the blank are not in the set and are dropped. 'a' is turned to upper case, and
// as the first accepted key it replaces "X".
TEST_F(FieldEditor, KeysOutsideTheSetAreDropped) {
  Keys(console, ".-_ a{Enter}");
  EXPECT_EQ(EditField(PathLikeField(), "X").text, "A") << "lower case arrives upper-cased";
}

// The typing limit stops input at 30 of the 35 'n's, even though the capacity is 60.
TEST_F(FieldEditor, TypingLimitAndCapacityCutText) {
  FieldLayout layout;
  layout.row = 7;
  layout.firstColumn = 15;
  layout.redrawBlanks = 30;
  layout.rightLimit = 30;
  layout.typingLimit = 30;
  layout.capacity = 60;
  layout.accepted = CharactersOf(" ") | CharacterRange('A', 'Z') | CharacterRange('a', 'z');
  Keys(console, std::string(35, 'n') + "{Enter}");
  EXPECT_EQ(EditField(layout, "old").text, std::string(30, 'n'));

  // Inserting into a full text loses its last character.
  Keys(console, "{Home}x{Enter}");
  EXPECT_EQ(EditField(layout, std::string(60, 'a')).text, "x" + std::string(59, 'a'));
}

// With no redraw blanks set, the redraw clears to the end of the row, so the long default is gone.
// The cursor ends at column 5 + 2 = 7.
TEST_F(FieldEditor, RedrawClearsToTheEndOfTheLineWhenNoBlanksAreGiven) {
  FieldLayout layout;
  layout.row = 3;
  layout.firstColumn = 5;
  layout.accepted = CharacterRange('A', 'Z');
  MoveCursor(1, 3);
  WriteText("  : C:\\VERY\\LONG\\DEFAULT\\");
  Keys(console, "AB{Enter}");
  EditField(layout, "C:\\VERY\\LONG\\DEFAULT\\");
  EXPECT_EQ(console.RowTrimmed(3), "  : AB");
  EXPECT_EQ(CursorColumn(), 7);
}

// Right may take the position past the end of the text; Backspace there deletes nothing and
// steps back one, and from the end on it deletes as usual.
TEST_F(FieldEditor, BackspacePastTheEndDeletesNothingAndStepsBack) {
  // Builds a row-8 layout from its column, redraw blanks, right limit, typing limit and character
  // set; every other field keeps its default.
  const auto layoutOf = [](int column, int blanks, int rightLimit, int typingLimit, CharacterSet accepted) {
    FieldLayout layout;
    layout.row = 8;
    layout.firstColumn = column;
    layout.redrawBlanks = blanks;
    layout.rightLimit = rightLimit;
    layout.typingLimit = typingLimit;
    layout.accepted = accepted;
    return layout;
  };
  const CharacterSet path = CharactersOf("0123456789:\\ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const CharacterSet digits = CharacterRange('0', '9');
  const CharacterSet letters = CharactersOf(" ") | CharacterRange('A', 'Z') | CharacterRange('a', 'z');
  // Worked case "first-time path": End puts the cursor after the 8 characters at position 9, and
  // three Rights take it to 12. The first three backspaces step back to 9 and delete nothing, and
  // the fourth deletes the final backslash, leaving "C:\LORD" with the cursor at column 5 + 7 =
  // 12. In "setup number" the right limit of 4 stops the Rights at position 4, so one backspace
  // gives column 32.
  const struct {
    const char* field;
    FieldLayout layout;
    const char* text;
    int rights, backspaces;
    const char* typed;
    const char* result;
    int cursorColumn;
  } cases[] = {
      {"setup path", layoutOf(30, 33, 33, 0, path), "C:\\LORD\\", 2, 1, "", "C:\\LORD\\", 39},
      {"setup path, typed after", layoutOf(30, 33, 33, 0, path), "C:\\LORD\\", 2, 1, "X", "C:\\LORD\\X", 40},
      {"setup number at its limit", layoutOf(30, 4, 4, 0, digits), "5", 2, 1, "", "5", 32},
      {"first-time path, no limit", layoutOf(5, 0, 0, 0, path), "C:\\LORD\\", 3, 4, "", "C:\\LORD", 12},
      {"first-time path, far out", layoutOf(5, 0, 0, 0, path), "AB", 90, 95, "", "", 5},
      {"monster name", layoutOf(15, 30, 30, 30, letters), "Red Dragon", 2, 1, "s", "Red Dragons", 27},
      {"monster number", layoutOf(15, 7, 7, 0, digits), "42", 2, 3, "", "4", 16},
      {"death message", layoutOf(4, 0, 67, 0, letters), "dies", 2, 1, "", "dies", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    ClearScreen();
    // Each case presses End, then the given Rights and Backspaces, types its characters and ends
    // with Enter.
    Keys(console, "{End}" + Repeat("{Right}", c.rights) + Repeat("{Bs}", c.backspaces) + c.typed + "{Enter}");
    EXPECT_EQ(EditField(c.layout, c.text).text, c.result);
    EXPECT_EQ(CursorColumn(), c.cursorColumn);
    // The field's cells from its first column, with trailing blanks trimmed, must match the
    // result, so characters that were deleted do not stay on screen.
    std::string shown = console.Row(8).substr(static_cast<size_t>(c.layout.firstColumn - 1));
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, c.result);
  }
}
