// The setup screen: its picture, its keys, each field's key rules, and leaving it.
#include "config/SetupEditor.h"

#include <array>
#include <string>

#include "config/Settings.h"
#include "console/Console.h"
#include "console/MarkerMenu.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"

namespace {

using Cells = std::array<uint8_t, ScreenBytes>;

class SetupEditor : public ProgramTest {
 protected:
  // Each test starts on the drawn screen with the marker on row 5, item 1.
  SetupEditor() {
    Settings = {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 5, 6, 3};
    MarkerRow = 5;
    DrawSetupScreen();
  }
  Cells Snapshot() const {
    Cells cells{};
    // A copy of all ScreenBytes, so tests can compare the whole screen before and after.
    ReadScreenCells(cells.data());
    return cells;
  }
  // After a test stopped inside an open field: the background it left blue made black again.
  void ClosePeek() {
    // The background goes back to black before drawing, so the redrawn screen has no blue left.
    SetBackground(Black);
    DrawSetupScreen();
  }
  // Runs one field with these keys; all of them must be used.
  void Edit(int item, const std::string& keys) {
    Keys(console, keys);
    // EditSetupField runs one field by its item number; the check below fails if it ended before
    // reading every key.
    EditSetupField(item);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
};

// 255 characters in pieces of 8: a backslash added on storing would make it 256.
std::string LongestPathWithoutBackslash() {
  std::string path;
  while (path.size() < 255) path += path.size() % 9 == 8 ? '\\' : 'A';
  return path;
}

}  // namespace

TEST_F(SetupEditor, ScreenPicture) {
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 12),
            "\n"
            "\n"
            "  Setting up the Flushko\n"
            "\n"
            "\xFE [1] Path to LORD         : C:\\LORD\\\n"
            "  [2] Path to the Flushko  : C:\\LORD\\FLUSHKO\\\n"
            "  [3] Fights Per Day       : 5\n"
            "  [4] Random Messages      : 6\n"
            "  [5] Challenges Per Day   : 3\n"
            "\n"
            "  [Q]uit\n"
            "");
  // The marker green, the item letters magenta, the values light green from column 30.
  EXPECT_EQ(ColorRows(CurrentScreen(), 1, 11),
            "\n"
            "\n"
            "  %%%%%%% %% %%% %%%%%%%\n"
            "\n"
            "2 252 2222 22 2222         2 00000000\n"
            "  252 2222 22 222 2222222  2 0000000000000000\n"
            "  252 222222 222 222       2 0\n"
            "  252 222222 22222222      2 0\n"
            "  252 2222222222 222 222   2 0\n"
            "\n"
            "  252222");
  // Column 30 of row 5 starts the first value; it is black while no field is open.
  EXPECT_EQ(console.Background(30, 5), Black);
}

struct FieldKeysCase {
  const char* name;
  int item;
  std::string keys;
};

TEST_F(SetupEditor, FieldKeys) {
  // Worked cases: "{End}0" on 5 gives 50, "{Home}1" on 6 gives 16, "x9" drops the x and gives 9,
  // and "12345" runs past the field and is held at 99.
  const FieldKeysCase cases[] = {
      {"the first digit replaces the value", 3, "42{Enter}"},
      {"End first edits in place", 3, "{End}0{Enter}"},
      {"Home first inserts in front", 4, "{Home}1{Enter}"},
      {"Backspace first edits in place", 5, "{End}{Bs}7{Enter}"},
      {"letters cannot be typed into a number", 3, "x9{Enter}"},
      {"the first path character replaces the path", 1, "d:\\games\\{Enter}"},
      {"End then typing adds to the path", 2, "{End}x\\{Enter}"},
      {"Del in place", 2, "{Del}D{Enter}"},
      {"right stops at 4, typing goes on", 3, Repeat("{Right}", 9) + "1{Enter}"},
      {"typing goes on past the number field", 3, "12345{Enter}"},
  };
  // One expected record for each case, in the same order.
  const SettingsRecord expected[] = {
      {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 42, 6, 3},   {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 50, 6, 3},
      {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 5, 16, 3},   {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 5, 6, 7},
      {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 9, 6, 3},    {"D:\\GAMES\\", "C:\\LORD\\FLUSHKO\\", 5, 6, 3},
      {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\X\\", 5, 6, 3}, {"C:\\LORD\\", "D:\\LORD\\FLUSHKO\\", 5, 6, 3},
      {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 51, 6, 3},   {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 99, 6, 3},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Settings = {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 5, 6, 3};
    DrawSetupScreen();
    Edit(cases[i].item, cases[i].keys);
    EXPECT_EQ(Settings.LordPath, expected[i].LordPath);
    EXPECT_EQ(Settings.AddonPath, expected[i].AddonPath);
    EXPECT_EQ(Settings.FightsPerDay, expected[i].FightsPerDay);
    EXPECT_EQ(Settings.RandomMessages, expected[i].RandomMessages);
    EXPECT_EQ(Settings.ChallengesPerDay, expected[i].ChallengesPerDay);
    // The item's value row is 5 + item - 1; black again means the field was closed and the screen
    // drawn anew.
    EXPECT_EQ(console.Background(30, 5 + cases[i].item - 1), Black) << "the screen is drawn anew";
    EXPECT_FALSE(CurrentScreen().cursorVisible);
  }
}

TEST_F(SetupEditor, NumberLimits) {
  // The limits are 99 for items 3 and 4 and 10 for item 5; leading zeros as in "0099" still read
  // as 99.
  struct {
    int item;
    const char* typed;
    int16_t stored;
  } cases[] = {
      {3, "150{Enter}", 99},   {5, "15{Enter}", 10}, {3, "0{Enter}", 0},
      {4, "99999{Enter}", 99}, {5, "10{Enter}", 10}, {4, "0099{Enter}", 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Edit(c.item, c.typed);
    const int16_t values[] = {Settings.FightsPerDay, Settings.RandomMessages, Settings.ChallengesPerDay};
    // Items 3 to 5 map to indices 0 to 2.
    EXPECT_EQ(values[c.item - 3], c.stored);
    // Column 30 onward shows the stored, limited value rather than what was typed.
    EXPECT_EQ(console.RowTrimmed(5 + c.item - 1).substr(29), std::to_string(c.stored));
  }
}

TEST_F(SetupEditor, OpenFieldShowsTheValueWhiteOnBlue) {
  // Two Rights then no more keys leave the field open for inspection.
  Keys(console, "{Right}{Right}");
  EXPECT_THROW(EditSetupField(2), OutOfKeys);
  // The path field is 33 columns wide: the 16-character path and 17 blanks.
  EXPECT_EQ(console.Row(6).substr(29, 33), "C:\\LORD\\FLUSHKO\\" + std::string(17, ' '));
  EXPECT_EQ(BackgroundRows(CurrentScreen(), 6, 6), std::string(29, ' ') + std::string(33, '1'));  // columns 30-62
  EXPECT_EQ(console.Foreground(30, 6), White);
  // The cursor starts at column 30, position 1, so two Rights put it at column 32.
  EXPECT_EQ(CursorColumn(), 32);
  EXPECT_TRUE(CurrentScreen().cursorVisible);
}

TEST_F(SetupEditor, RightStopsAtTheFieldsEnd) {
  Keys(console, Repeat("{Right}", 40));
  EXPECT_THROW(EditSetupField(1), OutOfKeys);
  // Column 62 is the path field's last column.
  EXPECT_EQ(CursorColumn(), 62) << "position 33";
  // The first field was left open, so the screen is restored before the second one.
  ClosePeek();
  Keys(console, Repeat("{Right}", 9));
  EXPECT_THROW(EditSetupField(4), OutOfKeys);
  EXPECT_EQ(CursorColumn(), 33) << "position 4";
  // A number field is four columns wide, at columns 30 to 33.
  EXPECT_EQ(console.Row(8).substr(29, 5), "6    ");
  EXPECT_EQ(BackgroundRows(CurrentScreen(), 8, 8), std::string(29, ' ') + "1111");  // columns 30-33
}

TEST_F(SetupEditor, PathLongerThanItsFieldIsKeptWhole) {
  // 39 characters, more than the 33 columns, all stored.
  const std::string longPath = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\";
  Edit(1, longPath + "{Enter}");
  EXPECT_EQ(Settings.LordPath, longPath);
  // 254 characters ending in an 'A'; Enter brings the backslash message and the queued space
  // dismisses it.
  const std::string longest = LongestPathWithoutBackslash().substr(0, 254);
  DrawSetupScreen();
  Edit(1, longest + "{Enter} ");
  EXPECT_EQ(Settings.LordPath, longest + "\\") << "255 characters with its backslash";
}

TEST_F(SetupEditor, EscLeavesEveryCellAsBefore) {
  for (int item = 1; item <= 5; ++item) {
    SCOPED_TRACE(item);
    const SettingsRecord before = Settings;
    const Cells cells = Snapshot();
    const int column = CursorColumn(), row = CursorRow();
    // Typing, a backslash and a Left before Esc, so Esc has edits and a moved cursor to undo.
    Edit(item, "9\\{Left}{Esc}");
    EXPECT_EQ(Snapshot(), cells);
    EXPECT_EQ(CursorColumn(), column);
    EXPECT_EQ(CursorRow(), row);
    EXPECT_EQ(Settings.LordPath, before.LordPath);
    EXPECT_EQ(Settings.AddonPath, before.AddonPath);
    EXPECT_EQ(Settings.FightsPerDay, before.FightsPerDay);
    EXPECT_EQ(Settings.RandomMessages, before.RandomMessages);
    EXPECT_EQ(Settings.ChallengesPerDay, before.ChallengesPerDay);
    // The upper four bits of the attribute hold the background.
    EXPECT_EQ(CurrentScreen().attribute >> 4, Black);
    EXPECT_FALSE(CurrentScreen().cursorVisible);
  }
}

// Enter on an empty text opens the field again with the old value (items 4 and 5 as item 3).
TEST_F(SetupEditor, EnterOnEmptyTextReopensTheField) {
  for (int item = 1; item <= 5; ++item) {
    SCOPED_TRACE(item);
    Settings = {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", 5, 6, 3};
    DrawSetupScreen();
    // Twenty Bs after End empty any of the values, the longest being 16 characters.
    const std::string emptied = "{End}" + Repeat("{Bs}", 20) + "{Enter}";
    Keys(console, emptied);
    EXPECT_THROW(EditSetupField(item), OutOfKeys);
    // Item 1 is row 5, item 5 row 9.
    const int row = 4 + item;
    const std::string shownValues[] = {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", "5", "6", "3"};
    const std::string& shown = shownValues[item - 1];
    EXPECT_EQ(console.Row(row).substr(29, shown.size()), shown) << "the old value shows again";
    EXPECT_EQ(console.Background(30, row), Blue);
    // The reopened field puts the cursor back at position 1.
    EXPECT_EQ(CursorColumn(), 30);
    // Esc now still restores the screen from before the field first opened.
    ClosePeek();
    const Cells cells = Snapshot();
    Edit(item, emptied + "{Esc}");
    EXPECT_EQ(Snapshot(), cells);
  }
  // Del on "6" empties it, Enter reopens the field, and 8 then replaces the old value.
  Edit(4, "{Del}{Enter}8{Enter}");
  EXPECT_EQ(Settings.RandomMessages, 8);
}

TEST_F(SetupEditor, MissingTrailingBackslashIsAdded) {
  Keys(console, "c:\\doors\\lord{Enter}");
  EXPECT_THROW(EditSetupField(1), OutOfKeys);
  // The field shows the letters as typed; the text is upper-cased only once Enter ends it.
  EXPECT_EQ(console.Row(5).substr(29, 14), "c:\\doors\\lord ");
  EXPECT_EQ(console.RowTrimmed(13), "  Dammit, now I have to do all the work, you lazy bastard.");
  EXPECT_EQ(console.RowTrimmed(14), "  (you didn't put the trailing slash!)");
  EXPECT_EQ(console.RowTrimmed(16), "<MORE>");
  // The message left the field open; the screen is restored before the second run that dismisses
  // <MORE>.
  DrawSetupScreen();
  Edit(1, "c:\\doors\\lord{Enter} ");
  EXPECT_EQ(Settings.LordPath, "C:\\DOORS\\LORD\\");
  EXPECT_EQ(console.RowTrimmed(5), "\xFE [1] Path to LORD         : C:\\DOORS\\LORD\\");
  // The message row is cleared once the screen is drawn again.
  EXPECT_EQ(console.RowTrimmed(13), "");
}

TEST_F(SetupEditor, InvalidPathKeepsTheOldOne) {
  Keys(console, "c:\\abcdefghi\\{Enter}");
  EXPECT_THROW(EditSetupField(2), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(13), "  Invalid directory.");
  EXPECT_EQ(console.RowTrimmed(14), "  Try again.");
  EXPECT_EQ(ColorRows(CurrentScreen(), 13, 14),
            "  0000000 0000000000\n"
            "  222 222222");
  // <MORE> waits on row 16, two rows below the message.
  EXPECT_EQ(console.RowTrimmed(16), "<MORE>");

  struct {
    std::string stored;
    std::string keys;
  } cases[] = {
      {"C:\\LORD\\FLUSHKO\\", "c:\\abcdefghi\\{Enter} "},
      {"C:\\LORD\\FLUSHKO\\", "c:\\abcdefghi{Enter} "},
      {"C:\\MY LORD\\", "{Enter} "},                  // a blank from a hand-edited file, checked again on Enter
      {"C:\\LORD&X\\", "{Enter} "},                   // a batch special from a hand-edited file
      {"C:\\LORD\\FLUSHKO\\", "lord:\\x\\{Enter} "},  // a colon that is no drive's
      {"C:\\LORD\\FLUSHKO\\", LongestPathWithoutBackslash() + "{Enter} "},  // no room for the backslash
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored + " " + c.keys);
    // Invalid stored values stand for a hand-edited file: Enter alone still checks the shown
    // value, refuses it, and leaves the stored value as it was.
    Settings.AddonPath = c.stored;
    DrawSetupScreen();
    Edit(2, c.keys);
    EXPECT_EQ(Settings.AddonPath, c.stored);
    EXPECT_EQ(console.RowTrimmed(13), "");
  }
}

TEST_F(SetupEditor, RunWithoutFileDoesTheFirstTimeDialogueThenTheScreen) {
  // No FLUSHKO.CFG in DOORS, so the five Enters answer the two paths and three numbers of the
  // first-time dialogue.
  drive.ChangeTo("DOORS");
  MarkerRow = 11;
  Keys(console, Repeat("{Enter}", 5));
  EXPECT_THROW(RunSetupEditor(), OutOfKeys);
  EXPECT_EQ(drive.ReadFile("DOORS/FLUSHKO.CFG"), "C:\\DOORS\\\r\nC:\\DOORS\\\r\n5\r\n6\r\n3\r\n");
  EXPECT_EQ(console.RowTrimmed(3), "  Setting up the Flushko");
  EXPECT_EQ(console.RowTrimmed(5), "\xFE [1] Path to LORD         : C:\\DOORS\\");
  EXPECT_EQ(console.RowTrimmed(9), "  [5] Challenges Per Day   : 3");
  // The marker row from before, 11, is set to the first item's row.
  EXPECT_EQ(MarkerRow, 5);
}

TEST_F(SetupEditor, LeavingWritesTheFileAndPutsTheMainMenuBack) {
  for (const char* leave : {"q", "{Esc}"}) {
    SCOPED_TRACE(leave);
    // 150 lies over the setup limit of 99, but it is read and written back unchanged.
    drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FL\\\r\n150\r\n6\r\n3\r\n");
    MarkerRow = 12;
    Keys(console, leave);
    RunMenuFunction('S');
    // No trailing CR LF: the file is written by the save, not by the first-time dialogue.
    EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\LORD\\\r\nC:\\FL\\\r\n150\r\n6\r\n3")
        << "written though nothing changed";
    // The main menu marker comes back to row 12, where it was before the setup screen.
    EXPECT_EQ(MarkerRow, 12);
    EXPECT_EQ(console.RowTrimmed(9), "  [S]etup the Flushko (do this FIRST!)");
    EXPECT_EQ(console.RowTrimmed(12), "\xFE [P]layer Editor (for the Flushko)");
    EXPECT_EQ(console.RowTrimmed(5).substr(0, 1), " ") << "no setup marker left over";
  }
}

// A FLUSHKO.CFG saved by a Unix editor: five settings, written back with CR LF.
TEST_F(SetupEditor, FileWithUnixLineEndsIsReadLineByLine) {
  for (const char* bytes : {"C:\\LORD\\\nC:\\FL\\\n7\n8\n9\n", "C:\\LORD\\\nC:\\FL\\\n7\n8\n9"}) {
    SCOPED_TRACE(bytes);
    drive.WriteFile("FLUSHKO.CFG", bytes);
    Keys(console, "q");
    RunSetupEditor();
    EXPECT_EQ(Settings.LordPath, "C:\\LORD\\");
    EXPECT_EQ(Settings.AddonPath, "C:\\FL\\");
    EXPECT_EQ(Settings.ChallengesPerDay, 9);
    // Written back with CR LF between lines and none after the last, whichever form was read.
    EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\LORD\\\r\nC:\\FL\\\r\n7\r\n8\r\n9");
  }
}

TEST_F(SetupEditor, MarkerKeysChooseTheField) {
  drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FL\\\r\n5\r\n6\r\n3\r\n");
  // From row 5, two Downs reach row 7, item 3; from there three Ups go to 6, 5, then wrap to 9.
  Keys(console, "{Down}{Down}{Enter}7{Enter}");  // row 7: item 3
  Keys(console, "{Up}{Up}{Up}{Enter}4{Enter}");  // wraps to row 9: item 5
  // The digit only opens item 4 and is not typed into it, so "2" replaces 6.
  Keys(console, "42{Enter}");                    // a digit opens its item
  // x and z are dropped and q leaves, so the file holds 7, 2 and 4.
  Keys(console, "xzq");
  RunSetupEditor();
  EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\LORD\\\r\nC:\\FL\\\r\n7\r\n2\r\n4");
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(SetupEditor, ADigitDoesNotMoveTheMarker) {
  drive.WriteFile("FLUSHKO.CFG", "\r\n\r\n5\r\n6\r\n3");
  // 3 opens item 3 and 8 replaces its 5.
  Keys(console, "38{Enter}");
  Keys(console, "x");  // dropped: the screen stays
  EXPECT_THROW(RunSetupEditor(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(7), "  [3] Fights Per Day       : 8");
  EXPECT_EQ(console.Row(5)[0], '\xFE');
  // Opening a field by digit leaves the marker on row 5 rather than moving it to row 7.
  EXPECT_EQ(MarkerRow, 5);
}
