// M on the main menu: the screen, the navigation by level and monster, the field editors and
// what they write to BENEMY.DAT.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "console/Console.h"
#include "console/Cursor.h"
#include "console/MarkerMenu.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterEditor.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"
#include "support/Records.h"

namespace {

namespace fs = std::filesystem;

// The same characters, and the same colours wherever a character shows. Blank cells may
// differ in foreground: a cleared screen takes the colour last in force.
bool SamePicture(const Screen& a, const Screen& b) {
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (a.CharAt(column, row) != b.CharAt(column, row)) return false;
      if (a.CharAt(column, row) != ' ' && a.AttributeAt(column, row) != b.AttributeAt(column, row)) return false;
    }
  return true;
}

class MonsterEditorTest : public ProgramTest {
 protected:
  MonsterEditorTest() { HideCursor(); }  // as the main menu leaves it

  // Runs the editor until the script runs out: the screen stays as the last key left it.
  void RunUntilKeysRunOut(std::string_view script) {
    Keys(console, script);
    EXPECT_THROW(MonsterEditor(), OutOfKeys);
  }

  void RunAndQuit(std::string_view script) {
    Keys(console, script);
    Keys(console, "q");
    MonsterEditor();
    EXPECT_EQ(console.KeysLeft(), 0u);
  }

  // An old modification time, so that any write to the file shows.
  // A day back, in whole seconds that every file system keeps exactly; Windows takes a zero
  // file time as "leave the time as it is".
  void AgeTheFile() {
    aged_ =
        std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24));
    fs::last_write_time(drive.Path("BENEMY.DAT"), aged_);
  }
  bool FileWasWritten() { return fs::last_write_time(drive.Path("BENEMY.DAT")) != aged_; }
  fs::file_time_type aged_;

  MonsterRecord RecordOnDisk(int record) { return DecodedMonster(MonsterAt(drive.ReadFile("BENEMY.DAT"), record)); }
};

// ---- The screen ------------------------------------------------------------------------

TEST_F(MonsterEditorTest, ShowsLevelOneMonsterOneOfAFreshFile) {
  drive.WriteFile("BENEMY.DAT", DefaultMonsterFileContents());
  RunUntilKeysRunOut("");
  const std::vector<std::string> picture = {
      "",
      "",
      "  Editing Level 1 Monsters",
      "",
      "  Monster 1 of 11",
      "",
      "  [N]ame    : Small Toilet",
      "  [S]trength: 6",
      "  [G]old    : 56",
      "  [W]eapon  : Toilet Water",
      "  [E]xp Pts : 2",
      "  [H]it Pts : 9",
      "  [D]eath   : You laugh at the toilet's futile attempts.",
      "",
      "  [[] Previous Level    []] Next Level",
      "  [-] Previous Monster  [+] Next Monster",
      "",
      "  [Esc] to Quit",
  };
  for (int row = 1; row <= 25; ++row) {
    const std::string expected = row <= 18 ? picture[static_cast<size_t>(row - 1)] : "";
    EXPECT_EQ(console.RowTrimmed(row), expected) << "row " << row;
  }
  EXPECT_EQ(ColorRows(CurrentScreen(), 1, 18),
            "\n"
            "\n"
            "  2222222 22222 0 22222222\n"
            "\n"
            "  2222222 0 22 00\n"
            "\n"
            "  252222    2 00000 000000\n"
            "  25222222222 0\n"
            "  252222    2 00\n"
            "  25222222  2 000000 00000\n"
            "  25222 222 2 0\n"
            "  25222 222 2 0\n"
            "  2522222   2 000 00000 00 000 00000000 000000 000000000\n"
            "\n"
            "  252 22222222 22222    252 2222 22222\n"
            "  252 22222222 2222222  252 2222 2222222\n"
            "\n"
            "  25552 22 2222");
  EXPECT_EQ(console.Background(15, 7), Black);
  EXPECT_FALSE(CurrentScreen().cursorVisible);
  EXPECT_EQ(CurrentScreen().cursorRow, 19);
  EXPECT_EQ(CurrentScreen().cursorColumn, 1);
}

TEST_F(MonsterEditorTest, TextsAreShownRawAndALongMessageWrapsAndPushesTheRowsDown) {
  drive.WriteFile("BENEMY.DAT",
                  EncodedMonster(Monster("`4Red", -5, 0, "Axe", 0, 1, std::string(70, 'm') + "0123456789")));
  RunUntilKeysRunOut("");
  EXPECT_EQ(console.RowTrimmed(7), "  [N]ame    : `4Red");
  EXPECT_EQ(ColorRows(CurrentScreen(), 7, 7), "  252222    2 00000");
  EXPECT_EQ(console.RowTrimmed(8), "  [S]trength: -5");
  EXPECT_EQ(console.RowTrimmed(13), "  [D]eath   : " + std::string(66, 'm'));
  EXPECT_EQ(console.RowTrimmed(14), "mmmm0123456789");
  EXPECT_EQ(console.RowTrimmed(16), "  [[] Previous Level    []] Next Level");
  EXPECT_EQ(console.RowTrimmed(19), "  [Esc] to Quit");
  // An opened field shows its text raw as well, as every redraw of it will.
  RunUntilKeysRunOut("N");
  EXPECT_EQ(console.RowTrimmed(7), "  [N]ame    : `4Red");
  EXPECT_EQ(ColorRows(CurrentScreen(), 7, 7), "  252222    2 %%%%%");
}

// ---- Navigation --------------------------------------------------------------------------

struct Step {
  int records;  // in the file
  const char* keys;
  int level, number, record;
};

TEST_F(MonsterEditorTest, KeysStepThroughMonstersAndLevels) {
  const Step steps[] = {
      // A complete file.
      {131, "", 1, 1, 0},
      {131, "+", 1, 2, 1},
      {131, "++-", 1, 2, 1},
      {131, "]-", 1, 11, 10},
      {131, "]", 2, 1, 11},
      {131, "]]+++]", 4, 1, 33},
      {131, "]]]]]]]]]]++++++++++", 11, 11, 120},
      {131, "]]]]]]]]]]+++++++++++", 12, 1, 121},
      {131, "[+++++++++", 12, 10, 130},
      {131, "[++++++++++", 1, 1, 0},
      {131, "-", 12, 10, 130},
      {131, "--", 12, 9, 129},
      {131, "-+", 1, 1, 0},
      {131, "[", 12, 1, 121},
      {131, "[-", 11, 11, 120},
      {131, "[[", 11, 1, 110},
      {131, "[]", 1, 1, 0},
      {131, "+]", 2, 1, 11},
      // Cursor keys stand for ] [ - +; other keys without a character only redraw.
      {131, "{Up}", 2, 1, 11},
      {131, "{Down}", 12, 1, 121},
      {131, "{Left}", 12, 10, 130},
      {131, "{Right}", 1, 2, 1},
      {131, "+{Home}{End}{F1}{Del}", 1, 2, 1},
      // Keys outside the command set do nothing; lower-case letters count as capitals.
      {131, "+x1 =", 1, 2, 1},
      // A file longer than 131 records: the records behind 130 are never shown.
      {140, "-", 12, 10, 130},
      {140, "-+", 1, 1, 0},
      // A file of 100 records: positions past its end show record 0, positions before it the
      // last record; the level and monster numbers stay as counted.
      {100, "[", 12, 1, 0},
      {100, "[-", 11, 11, 99},
      {100, "-", 12, 10, 0},
      {100, "--", 12, 9, 99},
      {100, "]]]]]]]]]", 10, 1, 99},
      {100, "]]]]]]]]]+", 10, 2, 0},
      {100, "]]]]]]]]]++", 10, 3, 1},
      {100, "]]]]]]]]]+{Left}", 10, 1, 99},
      // Counted to monster 11 at a position past the end: record 0 is shown as monster 1.
      {120, "[[++++++++++", 11, 1, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.records) + " records, keys \"" + step.keys + "\"");
    drive.WriteFile("BENEMY.DAT", NumberedMonsterFile(step.records));
    RunUntilKeysRunOut(step.keys);
    EXPECT_EQ(console.RowTrimmed(3), "  Editing Level " + std::to_string(step.level) + " Monsters");
    EXPECT_EQ(console.RowTrimmed(5),
              "  Monster " + std::to_string(step.number) + " of " + (step.level == 12 ? "10" : "11"));
    EXPECT_EQ(console.RowTrimmed(7), "  [N]ame    : Monster " + std::to_string(step.record));
  }
}

TEST_F(MonsterEditorTest, LeavingDrawsTheMainMenuWithTheMarkerWhereItWas) {
  drive.WriteFile("BENEMY.DAT", DefaultMonsterFileContents());
  MarkerRow = 13;
  DrawMainMenu();
  DrawSelectionMarker();
  const Screen menu = CurrentScreen();
  for (const char* keys : {"q", "]]+{Esc}"}) {
    SCOPED_TRACE(keys);
    Keys(console, keys);
    RunMenuFunction('M');
    EXPECT_TRUE(SamePicture(CurrentScreen(), menu));
    EXPECT_EQ(console.Row(13)[0], '\xFE');
    EXPECT_EQ(console.Foreground(1, 13), Green);
  }
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
}

// Without a file, and with one that holds no whole record, the operator is sent to the reset.
TEST_F(MonsterEditorTest, NoMonstersPointsToTheReset) {
  const struct {
    const char* what;
    const char* bytes;  // nullptr: no file
  } files[] = {{"no file", nullptr}, {"empty file", ""}, {"less than a record", "Ogre"}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    if (file.bytes) drive.WriteFile("BENEMY.DAT", file.bytes);
    DrawMainMenu();
    DrawSelectionMarker();
    EXPECT_THROW(MonsterEditor(), OutOfKeys);
    EXPECT_EQ(console.RowTrimmed(19), "  No monsters found!  Please use the Reset Monster Data Files option");
    EXPECT_EQ(console.RowTrimmed(20), "  to restore the file.");
    EXPECT_EQ(console.RowTrimmed(21), "");
    EXPECT_EQ(console.RowTrimmed(22), "<MORE>");
    EXPECT_EQ(ColorRows(CurrentScreen(), 19, 20),
              "  00 00000000 000000  222222 222 222 00000 0000000 0000 00000 222222\n"
              "  22 2222222 222 22222");
    Keys(console, " ");
    ResetProgramState();
    DrawMainMenu();
    DrawSelectionMarker();
    const Screen menu = CurrentScreen();
    EXPECT_EQ(MonsterEditor(), MenuOnScreen::Kept);
    EXPECT_TRUE(CurrentScreen().cells == menu.cells);  // restored whole
    EXPECT_EQ(CurrentScreen().cursorRow, menu.cursorRow);
    EXPECT_EQ(CurrentScreen().cursorColumn, menu.cursorColumn);
    EXPECT_EQ(drive.Exists("BENEMY.DAT"), file.bytes != nullptr);
    if (file.bytes) {
      EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), file.bytes);
    }
  }
}

// ---- The six fields --------------------------------------------------------------------

const MonsterRecord Ogre = Monster("Ogre", 12, 653834, "Big Stick", 77, 30, "Thud.");

struct FieldCase {
  const char* keys;  // after the field's command key
  int32_t MonsterRecord::*number;
  std::string MonsterRecord::*text;
  const char* stored;  // the field afterwards, as text
};

TEST_F(MonsterEditorTest, FieldKeyRules) {
  const FieldCase cases[] = {
      // The first character typed replaces the whole value; a movement key first keeps it.
      {"NTroll{Enter}", nullptr, &MonsterRecord::Name, "Troll"},
      {"ntroll{Enter}", nullptr, &MonsterRecord::Name, "troll"},
      {"N{Right}x{Enter}", nullptr, &MonsterRecord::Name, "Oxgre"},
      {"N{End}s{Enter}", nullptr, &MonsterRecord::Name, "Ogres"},
      {"N{End}{Bs}{Enter}", nullptr, &MonsterRecord::Name, "Ogr"},
      {"N{Del}{Enter}", nullptr, &MonsterRecord::Name, "gre"},
      {"N{End}{Home}{Del}{Right}{Del}{Enter}", nullptr, &MonsterRecord::Name, "ge"},
      {"N{Right}{Right}{Right}{Right}{Right}{Right}!{Enter}", nullptr, &MonsterRecord::Name, "Ogre"},
      {"N{End}{Right}{Right}z{Enter}", nullptr, &MonsterRecord::Name, "Ogrez"},
      {"N{Left}{Left}A{Enter}", nullptr, &MonsterRecord::Name, "AOgre"},
      // Only blanks and letters in Name and Weapon, and no more than 30 typed.
      {"NBig 0Bad-Ogre!{Enter}", nullptr, &MonsterRecord::Name, "Big BadOgre"},
      {"Nabcdefghijklmnopqrstuvwxyzabcdefghij{Enter}", nullptr, &MonsterRecord::Name, "abcdefghijklmnopqrstuvwxyzabcd"},
      {"WSharp Spoon{Enter}", nullptr, &MonsterRecord::Weapon, "Sharp Spoon"},
      {"Wabcdefghijklmnopqrstuvwxyzabcdefghij{Enter}", nullptr, &MonsterRecord::Weapon,
       "abcdefghijklmnopqrstuvwxyzabcd"},
      {"W12-!{Enter}", nullptr, &MonsterRecord::Weapon, "Big Stick"},
      {"W{End}{Bs}{Bs}{Bs}{Bs}{Bs}{Bs}{Bs}{Bs}{Bs}{Bs}{Enter}", nullptr, &MonsterRecord::Weapon, "Big Stick"},
      // Digits only, at any position and any number of them; the value as a signed 32-bit
      // number, 0 outside its range.
      {"S1000000{Enter}", &MonsterRecord::Strength, nullptr, "1000000"},
      {"S-5{Enter}", &MonsterRecord::Strength, nullptr, "5"},
      {"S{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}9{Enter}", &MonsterRecord::Strength, nullptr,
       "129"},
      {"G{Enter}", &MonsterRecord::Gold, nullptr, "653834"},
      {"G{Home}9{Enter}", &MonsterRecord::Gold, nullptr, "9653834"},
      {"E12345678901{Enter}", &MonsterRecord::ExperiencePoints, nullptr, "0"},
      {"E2147483647{Enter}", &MonsterRecord::ExperiencePoints, nullptr, "2147483647"},
      {"E2147483648{Enter}", &MonsterRecord::ExperiencePoints, nullptr, "0"},
      {"E00042{Enter}", &MonsterRecord::ExperiencePoints, nullptr, "42"},
      {"H{End}{Bs}{Bs}{Enter}", &MonsterRecord::HitPoints, nullptr, "30"},
      {"H{End}{Bs}5{Enter}", &MonsterRecord::HitPoints, nullptr, "35"},
      {"H99{Esc}", &MonsterRecord::HitPoints, nullptr, "30"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.keys);
    drive.WriteFile("BENEMY.DAT", EncodedMonster(Ogre) + EncodedMonster(Monster("Imp", 1, 2, "Fork", 3, 4, "Pop.")));
    RunAndQuit(c.keys);
    const MonsterRecord after = RecordOnDisk(0);
    EXPECT_EQ(c.number ? std::to_string(after.*c.number) : after.*c.text, c.stored);
    EXPECT_EQ(MonsterAt(drive.ReadFile("BENEMY.DAT"), 1), EncodedMonster(Monster("Imp", 1, 2, "Fork", 3, 4, "Pop.")));
  }
}

TEST_F(MonsterEditorTest, LongTextsKeepWhatLiesPastTheTypingLimit) {
  const std::string forty = "Abcdefghijklmnopqrstuvwxyz" + std::string(14, 'Q');
  const std::string sixty(60, 'L');
  const struct {
    std::string name;
    const char* keys;
    std::string stored;
  } cases[] = {
      {forty, "N{End}{Bs}{Enter}", forty.substr(0, 39)},
      {forty, "N{Home}{Del}{Enter}", forty.substr(1)},
      {forty, "N{End}x{Enter}", forty},  // position 41 is past the typing limit
      // An insertion into a full text cuts it back to 60 at its end.
      {sixty, "N{Right}Z{Enter}", "L" + std::string("Z") + std::string(58, 'L')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    drive.WriteFile("BENEMY.DAT", EncodedMonster(Monster(c.name, 1, 1, "Fist", 1, 1, "Gone.")));
    RunAndQuit(c.keys);
    EXPECT_EQ(RecordOnDisk(0).Name, c.stored);
  }
}

// Esc, or a field emptied with Backspace, writes nothing; Enter on an unchanged field writes
// the same bytes again.
TEST_F(MonsterEditorTest, WhatIsWrittenOnClosingAField) {
  const struct {
    const char* keys;
    bool written;
  } cases[] = {
      {"NTroll{Esc}", false},
      {"S{End}{Bs}{Bs}{Enter}", false},
      {"G{Esc}", false},
      {"D{Esc}", false},
      {"WAxe{Bs}{Bs}{Bs}{Enter}", false},
      {"G{Enter}", true},
      {"N{Enter}", true},
      {"D{Enter}", true},
  };
  // Marker bytes behind every text, which an edit must write back as they were read.
  std::string record = EncodedMonster(Ogre);
  for (int i = 5; i < 61; ++i) record[static_cast<size_t>(i)] = 'n';
  for (int i = 79; i < 130; ++i) record[static_cast<size_t>(i)] = 'w';
  for (int i = 144; i < 239; ++i) record[static_cast<size_t>(i)] = 'd';
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    drive.WriteFile("BENEMY.DAT", record);
    AgeTheFile();
    RunAndQuit(c.keys);
    EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), record);
    EXPECT_EQ(FileWasWritten(), c.written);
  }
  drive.WriteFile("BENEMY.DAT", record);
  RunAndQuit("S99{Enter}");
  std::string expected = record;
  expected.replace(61, 4, std::string("\x63\0\0\0", 4));
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), expected);
}

TEST_F(MonsterEditorTest, EachChangeIsWrittenToTheRecordShownAtOnce) {
  drive.WriteFile("BENEMY.DAT", DefaultMonsterFileContents());
  RunUntilKeysRunOut("]]+WSpatula{Enter}");
  const std::string bytes = drive.ReadFile("BENEMY.DAT");
  std::string expected = DefaultMonsterFileContents();
  MonsterRecord toothbrush = DecodedMonster(MonsterAt(expected, 23));
  toothbrush.Weapon = "Spatula";
  expected.replace(23 * 239, 239, EncodedMonster(toothbrush));
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(console.RowTrimmed(10), "  [W]eapon  : Spatula");  // read back from the file
  EXPECT_EQ(console.RowTrimmed(5), "  Monster 2 of 11");
}

// On a short file the counted place past its end shows record 0, and an edit goes to
// record 0: the file keeps its length.
TEST_F(MonsterEditorTest, EditOnAShortFileStaysInsideIt) {
  const std::string file = NumberedMonsterFile(100);
  drive.WriteFile("BENEMY.DAT", file);
  RunAndQuit("[S5{Enter}");
  std::string expected = file;
  expected.replace(MonsterOffset::Strength, 4, std::string("\x05\0\0\0", 4));
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), expected);
}

// Each field opens with its own blank width in blue; Gold redraws narrower than it opens, so
// a digit past the seventh stays visible after a Backspace.
TEST_F(MonsterEditorTest, FieldsOpenAndRedrawInTheirBlueCells) {
  const struct {
    const char* keys;
    int row;
    int lastBlueColumn;
    std::string shown;  // the row's text after the keys
  } cases[] = {
      {"N", 7, 44, "  [N]ame    : Ogre"},
      {"S", 8, 21, "  [S]trength: 12"},
      {"G", 9, 24, "  [G]old    : 653834"},
      {"W", 10, 44, "  [W]eapon  : Big Stick"},
      {"E", 11, 24, "  [E]xp Pts : 77"},
      {"H", 12, 21, "  [H]it Pts : 30"},
      {"G5", 9, 24, "  [G]old    : 5"},
      {"S5", 8, 21, "  [S]trength: 5"},
      {"G12345678{Bs}", 9, 24, "  [G]old    : 12345678"},
      {"S12345678{Bs}", 8, 22, "  [S]trength: 12345678"},
      {"E12345678{Bs}", 11, 24, "  [E]xp Pts : 1234567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    drive.WriteFile("BENEMY.DAT", EncodedMonster(Ogre));
    RunUntilKeysRunOut(c.keys);
    EXPECT_EQ(console.RowTrimmed(c.row), c.shown);
    EXPECT_EQ(BackgroundRows(CurrentScreen(), c.row, c.row),
              std::string(14, ' ') + std::string(static_cast<size_t>(c.lastBlueColumn - 14), '1'));  // from column 15
    EXPECT_EQ(console.Foreground(15, c.row), White);
    EXPECT_TRUE(CurrentScreen().cursorVisible);
    EXPECT_EQ(CurrentScreen().cursorRow, c.row);
    // Closed, the field goes back to black and the cursor is hidden.
    drive.WriteFile("BENEMY.DAT", EncodedMonster(Ogre));
    RunUntilKeysRunOut(std::string(c.keys) + "{Esc}");
    EXPECT_EQ(console.Background(15, c.row), Black);
    EXPECT_FALSE(CurrentScreen().cursorVisible);
  }
}

// The right arrow may pass the end of the text, up to the field's own limit.
TEST_F(MonsterEditorTest, RightArrowStopsAtEachFieldsLimit) {
  const struct {
    const char* key;
    int row;
    int limit;
  } fields[] = {{"N", 7, 30}, {"S", 8, 7}, {"G", 9, 7}, {"W", 10, 30}, {"E", 11, 10}, {"H", 12, 7}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.key);
    drive.WriteFile("BENEMY.DAT", EncodedMonster(Ogre));
    Keys(console, field.key + Repeat("{Right}", 40));
    EXPECT_THROW(MonsterEditor(), OutOfKeys);
    EXPECT_EQ(CurrentScreen().cursorColumn, 14 + field.limit);
    EXPECT_EQ(CurrentScreen().cursorRow, field.row);
  }
}

// ---- The death message -----------------------------------------------------------------

TEST_F(MonsterEditorTest, DeathMessageEchoesAndEditsOnItsPromptLine) {
  drive.WriteFile("BENEMY.DAT", EncodedMonster(Ogre));
  RunUntilKeysRunOut("D");
  EXPECT_EQ(console.RowTrimmed(19), "");
  EXPECT_EQ(console.RowTrimmed(20), "  Enter phrase (ENTER=No change)");
  EXPECT_EQ(console.RowTrimmed(21), "  :Thud.");
  EXPECT_EQ(ColorRows(CurrentScreen(), 20, 21),
            "  22222 222222 000000000 0000000\n"
            "  2%%%%%");
  EXPECT_EQ(console.Background(4, 21), Black);
  // One wait before the first character and one after each: the k-th wait shows k of them.
  size_t echoStart = 0;
  while (echoStart < console.shown.size() && console.shown[echoStart].cursorRow != 21) ++echoStart;
  ASSERT_EQ(console.shown.size(), echoStart + 7);  // six waits, then the key wait
  for (size_t k = 0; k <= 5; ++k)
    EXPECT_EQ(TextRows(console.shown[echoStart + k], 21, 21), "  :" + std::string("Thud.").substr(0, k))
        << "wait " << k;
  EXPECT_EQ(console.elapsedMs, 20 * 6);
  EXPECT_EQ(CurrentScreen().cursorColumn, 4);
  EXPECT_TRUE(CurrentScreen().cursorVisible);

  // The first character replaces the old text; the right arrow stops at position 67.
  Keys(console, "DZ" + Repeat("{Right}", 80));
  EXPECT_THROW(MonsterEditor(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(21), "  :Z");
  EXPECT_EQ(CurrentScreen().cursorColumn, 70);
}

TEST_F(MonsterEditorTest, DeathMessageAcceptsItsOwnKeySet) {
  drive.WriteFile("BENEMY.DAT", EncodedMonster(Ogre));
  Keys(console, "Da+b-c/d:e;f<g=h>i[j\\k]l^m_n`o{{p|q}r~s !\"#$%&'()*,.?@09XYZ\x7F\x80\xE9\xFF{Enter}Q");
  MonsterEditor();
  EXPECT_EQ(RecordOnDisk(0).DeathMessage, "abcdefghijklmnopqrs !\"#$%&'()*,.?@09XYZ");
}

TEST_F(MonsterEditorTest, DeathMessageCapacityIsAHundred) {
  drive.WriteFile("BENEMY.DAT", EncodedMonster(Ogre));
  Keys(console, "D" + std::string(105, 'x') + "{Enter}Q");
  MonsterEditor();
  EXPECT_EQ(RecordOnDisk(0).DeathMessage, std::string(100, 'x'));
}

// The 79-character message of the default set: D then Enter keeps it whole; its echo wraps,
// and the edit stays on the row of the colon prompt.
TEST_F(MonsterEditorTest, LongDeathMessageIsKeptAndEditedOnThePromptRow) {
  drive.WriteFile("BENEMY.DAT", DefaultMonsterFileContents());
  const std::string message(DefaultMonsterSet[123].DeathMessage);
  ASSERT_EQ(message.size(), 79u);
  RunAndQuit("[++D{Enter}");
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());

  // The message fills row 13 and two cells of row 14, so the prompt stands on row 22.
  RunUntilKeysRunOut("[++D");
  EXPECT_EQ(console.RowTrimmed(22), "  :" + message.substr(0, 77));
  EXPECT_EQ(console.RowTrimmed(23), message.substr(77));
  EXPECT_EQ(CurrentScreen().cursorRow, 22);
  EXPECT_EQ(CurrentScreen().cursorColumn, 4);
  RunUntilKeysRunOut("[++DHa");
  EXPECT_EQ(console.RowTrimmed(22), "  :Ha");
  EXPECT_EQ(CurrentScreen().cursorRow, 22);
  EXPECT_EQ(CurrentScreen().cursorColumn, 6);
}

// Appended at its end, the text runs on into the next row, as the echo did.
TEST_F(MonsterEditorTest, LongDeathMessageEditRedrawsOnThePromptRow) {
  drive.WriteFile("BENEMY.DAT", DefaultMonsterFileContents());
  RunUntilKeysRunOut("[++D{End}!");
  const std::string message(DefaultMonsterSet[123].DeathMessage);
  EXPECT_EQ(console.RowTrimmed(22), "  :" + message.substr(0, 77));
  EXPECT_EQ(console.RowTrimmed(23), message.substr(77) + "!");
}

}  // namespace
