// The main menu: its picture, the marker and the key filter.
#include "console/MarkerMenu.h"
#include "shell/MainMenu.h"

#include "config/Settings.h"
#include "console/Console.h"
#include "dos/ProgramStop.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"

namespace {
// Runs the menu on the scripted keys; the script ends with a quit unless it runs out first.
int RunMenu(HeadlessConsole& console, std::string_view script) {
  // Every key is queued before the run starts; RunMainMenu then consumes them one by one.
  Keys(console, script);
  return RunMainMenu();
}

// Rows 1 to 17 as text and as colours; the marker stands on row 9.
constexpr const char* MenuText =
    "\n"
    "\n"
    "  The Flushko IGM for LORD Configuration v3.2\n"
    "\n"
    "  Written by Zebulon Quaffe\n"
    "  Support & Upgrades by Quillmoor Software\n"
    "  Compiled: 01.21.2002\n"
    "\n"
    "\xFE [S]etup the Flushko (do this FIRST!)\n"
    "  [I]nstall the Flushko for use with LORD\n"
    "  [U]ninstall the Flushko for no use whatsoever\n"
    "  [P]layer Editor (for the Flushko)\n"
    "  [M]onster Editor (for the Flushko)\n"
    "  [R]eset Monster Data Files\n"
    "\n"
    "\n"
    "  [Esc] to Quit";
// One code character per cell, as ColorRows gives it. On row 9 the marker is code 2, and bracketed
// letters are code 5 between brackets of code 2.
constexpr const char* MenuColors =
    "\n"
    "\n"
    "  000 0000000 000 000 0000 0000000000000 0000\n"
    "\n"
    "  2222222 22 2222222 222222\n"
    "  2222222 2 22222222 22 000000000 00000000\n"
    "  222222222 0000000000\n"
    "\n"
    "2 2522222 222 2222222 444 4444 4444444\n"
    "  252222222 222 2222222 222 222 2222 0000\n"
    "  25222222222 222 2222222 222 22 222 2222222222\n"
    "  25222222 222222 4444 444 44444444\n"
    "  252222222 222222 4444 444 44444444\n"
    "  2522222 2222222 2222 22222\n"
    "\n"
    "\n"
    "  25552 22 2222";

// The menu's text with the marker moved from row 9 to markerRow.
std::string MenuTextWithMarkerOn(int markerRow) {
  // Swaps the first character of row 9, the marker, with the first character of markerRow, a
  // blank. rowStart skips row - 1 line ends, so markerRow 11 starts after the tenth '\n'. A
  // markerRow of 9 swaps a cell with itself and leaves the text unchanged.
  std::string rows = MenuText;
  auto rowStart = [&rows](int row) {
    size_t at = 0;
    for (int r = 1; r < row; ++r) at = rows.find('\n', at) + 1;
    return at;
  };
  std::swap(rows[rowStart(9)], rows[rowStart(markerRow)]);
  return rows;
}
}  // namespace

using MainMenu = ProgramTest;

// With no keys queued, the menu draws once and then stops on OutOfKeys, leaving that first
// picture. The 25 text rows are the 17 menu rows plus eight empty rows, hence the eight extra line
// ends.
TEST_F(MainMenu, DrawsItsRowsInTheirColoursWithTheMarkerOnRow9) {
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 25), std::string(MenuText) + std::string(8, '\n'));
  EXPECT_EQ(ColorRows(CurrentScreen(), 1, 17), MenuColors);
  EXPECT_FALSE(CurrentScreen().cursorVisible);
}

TEST_F(MainMenu, EachMarkerStepLandsOnItsRow) {
  // The marker cycles over rows 9 to 14 and wraps at both ends: one Up from 9 gives 14, five Downs
  // give 14, a sixth wraps back to 9, two Ups give 13, and three Downs give 12.
  const struct { int ups, downs, row; } cases[] = {{1, 0, 14}, {0, 5, 14}, {0, 6, 9}, {2, 0, 13}, {0, 3, 12}};
  for (const auto& c : cases) {
    ResetProgramState();
    Keys(console, Repeat("{Up}", c.ups) + Repeat("{Down}", c.downs));
    EXPECT_THROW(RunMainMenu(), OutOfKeys);
    EXPECT_EQ(MarkerRow, c.row);
    // Column 1 of each item row must hold the marker on the expected row only, and a blank on
    // every other row.
    for (int row = 9; row <= 14; ++row) EXPECT_EQ(console.Row(row)[0], row == c.row ? '\xFE' : ' ') << row;
  }
}

TEST_F(MainMenu, KeysOutsideTheSetAndOtherExtendedKeysChangeNothing) {
  // Only the leading {Down} moves the marker, to row 10. The keys after it are digits,
  // punctuation, letters outside the menu's set and extended keys the menu ignores.
  Keys(console, "{Down}1 .,xZ{Tab}{Left}{Right}{Home}{End}{F1}{Del}");
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  ASSERT_GE(console.shown.size(), 3u);
  // Frame 1 is the picture after the Down; every later frame must equal it cell for cell, with no
  // bell sounded.
  const Screen& afterMove = console.shown[1];
  for (size_t i = 2; i < console.shown.size(); ++i) EXPECT_EQ(console.shown[i].cells, afterMove.cells) << "frame " << i;
  EXPECT_EQ(MarkerRow, 10);
  EXPECT_EQ(console.bells, 0);
}

TEST_F(MainMenu, QAndEscQuitWithACleanScreen) {
  // Each quit key runs from a fresh program state, so one key's leftovers cannot satisfy the next.
  for (const char* quit : {"q", "Q", "{Esc}"}) {
    ResetProgramState();
    EXPECT_EQ(RunMenu(console, quit), 0);
    EXPECT_TRUE(CurrentScreen().cursorVisible);
    EXPECT_EQ(CurrentScreen().attribute, LightGrey);
    EXPECT_EQ(TextRows(CurrentScreen(), 1, 25), std::string(24, '\n'));
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(CursorColumn(), 1);
  }
}

// Two Downs put the marker on row 11. The letters i, U and m, and the Enter on row 11, each run a
// function and come back with the marker unmoved.
TEST_F(MainMenu, LettersAndEnterKeepTheMarkerWhereItStands) {
  EXPECT_EQ(RunMenu(console, "{Down}{Down}iU{Enter}mq"), 0);
  EXPECT_EQ(MarkerRow, 11);
}

TEST_F(MainMenu, StartsWithoutAConfigurationAndReadsItsPathsWhenPresent) {
  EXPECT_EQ(RunMenu(console, "q"), 0);
  EXPECT_EQ(Settings.LordPath, "");
  // The configuration holds two paths and then three numbers; starting the menu reads only the
  // paths, so FightsPerDay stays 0.
  drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3");
  EXPECT_EQ(RunMenu(console, "q"), 0);
  EXPECT_EQ(Settings.LordPath, "C:\\LORD\\");
  EXPECT_EQ(Settings.AddonPath, "C:\\FLUSHKO\\");
  EXPECT_EQ(Settings.FightsPerDay, 0) << "the numbers are read by setup only";
}

TEST_F(MainMenu, EnterRunsTheFunctionOfTheMarkersRow) {
  // Row 12 is the player editor: without a player file it says so on row 22.
  Keys(console, "{Down}{Down}{Down}{Enter}");
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(22), "  FPLYRS.DAT file not found.  Either it was deleted, or no one");
  EXPECT_EQ(MarkerRow, 12);

  // Row 14 (up twice from row 9, wrapping) is the reset of the monster data.
  ResetProgramState();
  Keys(console, "{Up}{Enter}");
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(22), "  Reset Monster Datafile? [N]:");
}

TEST_F(MainMenu, AFunctionReturnsToTheMenuWithTheMarkerOnItsRow) {
  // After the reset, answered N, the menu is redrawn with the marker still on row 11, where it
  // stood when r was pressed. Row 22 is cleared, and no monster file is written.
  Keys(console, "{Down}{Down}r{Enter} ");  // the reset, answered N by Enter, then a key at <MORE>
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 17), MenuTextWithMarkerOn(11));
  EXPECT_EQ(console.RowTrimmed(22), "");
  EXPECT_FALSE(drive.Exists("BENEMY.DAT"));
}
