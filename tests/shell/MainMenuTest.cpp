// The main menu: its picture, the marker and the key filter.
#include "shell/MainMenu.h"
#include "shell/MenuPicture.h"

#include "console/Console.h"
#include "config/Settings.h"
#include "console/ProgramStop.h"
#include "support/Fixtures.h"

namespace {
// Runs the menu on the scripted keys; the script ends with a quit unless it runs out first.
int RunMenu(HeadlessConsole& console, auto&&... keys) {
  (console.Type(keys), ...);
  return RunMainMenu();
}

const char* const MenuPicture[] = {
    "",
    "",
    "  The Flushko IGM for LORD Configuration v3.2",
    "",
    "  Written by Zebulon Quaffe",
    "  Support & Upgrades by Quillmoor Software",
    "  Compiled: 01.21.2002",
    "",
    "\xFE [S]etup the Flushko (do this FIRST!)",
    "  [I]nstall the Flushko for use with LORD",
    "  [U]ninstall the Flushko for no use whatsoever",
    "  [P]layer Editor (for the Flushko)",
    "  [M]onster Editor (for the Flushko)",
    "  [R]eset Monster Data Files",
    "",
    "",
    "  [Esc] to Quit",
};
}  // namespace

using MainMenu = ProgramTest;

TEST_F(MainMenu, DrawsItsRowsInTheirColoursWithTheMarkerOnRow9) {
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  for (int row = 1; row <= 17; ++row) EXPECT_EQ(console.RowTrimmed(row), MenuPicture[row - 1]) << "row " << row;
  for (int row = 18; row <= 25; ++row) EXPECT_EQ(console.RowTrimmed(row), "") << "row " << row;
  EXPECT_EQ(console.Foreground(3, 3), LightGreen);
  EXPECT_EQ(console.Foreground(1, 9), Green) << "the marker";
  EXPECT_EQ(console.Foreground(4, 9), Magenta);
  EXPECT_EQ(console.Foreground(25, 9), Red);
  EXPECT_EQ(console.Foreground(38, 10), LightGreen);
  EXPECT_EQ(console.Foreground(13, 7), LightGreen);
  EXPECT_FALSE(CurrentScreen().cursorVisible);
}

TEST_F(MainMenu, EachMarkerStepLandsOnItsRow) {
  const struct {
    int ups, downs, row;
  } cases[] = {{1, 0, 14}, {0, 5, 14}, {0, 6, 9}, {2, 0, 13}, {0, 3, 12}};
  for (const auto& c : cases) {
    ResetProgramState();
    for (int i = 0; i < c.ups; ++i) console.PressExtended(ScanUp);
    for (int i = 0; i < c.downs; ++i) console.PressExtended(ScanDown);
    EXPECT_THROW(RunMainMenu(), OutOfKeys);
    EXPECT_EQ(MarkerRow, c.row);
    for (int row = 9; row <= 14; ++row) EXPECT_EQ(console.Row(row)[0], row == c.row ? '\xFE' : ' ') << row;
  }
}

TEST_F(MainMenu, KeysOutsideTheSetAndOtherExtendedKeysChangeNothing) {
  console.PressExtended(ScanDown);
  console.Type("1 .,xZ\t");
  for (uint8_t scanCode : {ScanLeft, ScanRight, ScanHome, ScanEnd, ScanF1, ScanDelete}) console.PressExtended(scanCode);
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  ASSERT_GE(console.shown.size(), 3u);
  const Screen& afterMove = console.shown[1];
  for (size_t i = 2; i < console.shown.size(); ++i) EXPECT_EQ(console.shown[i].cells, afterMove.cells) << "frame " << i;
  EXPECT_EQ(MarkerRow, 10);
  EXPECT_EQ(console.bells, 0);
}

TEST_F(MainMenu, QAndEscQuitWithACleanScreen) {
  for (const char* quit : {"q", "Q", "\x1b"}) {
    ResetProgramState();
    EXPECT_EQ(RunMenu(console, quit), 0);
    EXPECT_TRUE(CurrentScreen().cursorVisible);
    EXPECT_EQ(CurrentScreen().attribute, LightGrey);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.RowTrimmed(row), "");
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(CursorColumn(), 1);
  }
}

TEST_F(MainMenu, LettersAndEnterKeepTheMarkerWhereItStands) {
  console.PressExtended(ScanDown);
  console.PressExtended(ScanDown);
  EXPECT_EQ(RunMenu(console, "i", "U", "\r", "m", "q"), 0);
  EXPECT_EQ(MarkerRow, 11);
}

TEST_F(MainMenu, StartsWithoutAConfigurationAndReadsItsPathsWhenPresent) {
  EXPECT_EQ(RunMenu(console, "q"), 0);
  EXPECT_EQ(Settings.LordPath, "");
  drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3");
  EXPECT_EQ(RunMenu(console, "q"), 0);
  EXPECT_EQ(Settings.LordPath, "C:\\LORD\\");
  EXPECT_EQ(Settings.AddonPath, "C:\\FLUSHKO\\");
  EXPECT_EQ(Settings.FightsPerDay, 0) << "the numbers are read by setup only";
}

TEST_F(MainMenu, EnterRunsTheFunctionOfTheMarkersRow) {
  // Row 12 is the player editor: without a player file it says so on row 22.
  for (int i = 0; i < 3; ++i) console.PressExtended(ScanDown);
  console.Type("\r");
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(22), "  FPLYRS.DAT file not found.  Either it was deleted, or no one");
  EXPECT_EQ(MarkerRow, 12);

  // Row 14 (up twice from row 9, wrapping) is the reset of the monster data.
  ResetProgramState();
  console.PressExtended(ScanUp);
  console.Type("\r");
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(22), "  Reset Monster Datafile? [N]:");
}

TEST_F(MainMenu, AFunctionReturnsToTheMenuWithTheMarkerOnItsRow) {
  console.PressExtended(ScanDown);
  console.PressExtended(ScanDown);
  console.Type("r\r ");  // the reset, answered N by Enter, then a key at <MORE>
  EXPECT_THROW(RunMainMenu(), OutOfKeys);
  for (int row = 1; row <= 17; ++row) {
    std::string expected = MenuPicture[row - 1];
    if (row == 9) expected[0] = ' ';
    if (row == 11) expected[0] = '\xFE';
    EXPECT_EQ(console.RowTrimmed(row), expected.substr(0, expected.find_last_not_of(' ') + 1)) << "row " << row;
  }
  EXPECT_EQ(console.RowTrimmed(22), "");
  EXPECT_FALSE(drive.Exists("BENEMY.DAT"));
}
