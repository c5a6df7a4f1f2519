// R on the main menu: the confirmation, the new BENEMY.DAT, the progress line and the
// screen put back.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "console/Console.h"
#include "console/MarkerMenu.h"
#include "dos/ProgramStop.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/ResetMonsters.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"
#include "support/Records.h"

namespace {

constexpr const char* Prompt = "  Reset Monster Datafile? [N]:";

class ResetMonsters : public ProgramTest {
 protected:
  ResetMonsters() {
    DrawMainMenu();
    DrawSelectionMarker();
    before = CurrentScreen();
  }

  // Runs the reset until the script runs out, which leaves the screen as it stands at the
  // final <MORE>.
  void RunToMorePrompt() { EXPECT_THROW(ResetMonsterData(), OutOfKeys); }

  void ExpectScreenAsBefore() {
    EXPECT_TRUE(CurrentScreen().cells == before.cells) << "the screen was not restored";
    EXPECT_EQ(CurrentScreen().cursorColumn, before.cursorColumn);
    EXPECT_EQ(CurrentScreen().cursorRow, before.cursorRow);
  }

  Screen before;
};

TEST_F(ResetMonsters, YesWritesTheDefaultSetAndShowsProgress) {
  Keys(console, "y");
  RunToMorePrompt();
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
  EXPECT_EQ(std::filesystem::file_size(drive.Path("BENEMY.DAT")), 31309u);

  // "  Working" and 131 dots fill row 24 and 60 columns of row 25; the lines after them
  // scroll the screen up four rows, so <MORE> stands on row 25.
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 13), TextRows(before, 5, 17));
  EXPECT_EQ(TextRows(CurrentScreen(), 18, 25), std::string(Prompt) +
                                                   "Y\n"
                                                   "\n"
                                                   "  Working" +
                                                   std::string(71, '.') + "\n" + std::string(60, '.') +
                                                   "\n"
                                                   "\n"
                                                   "  Done!\n"
                                                   "\n"
                                                   "<MORE>");
  // The echoed answer green after the magenta N of the prompt, "Done!" white.
  EXPECT_EQ(ColorRows(CurrentScreen(), 18, 25),
            "  22222 2222222 222222222 25222\n"
            "\n"
            "  222222222222222222222222222222222222222222222222222222222222222222222222222222\n"
            "222222222222222222222222222222222222222222222222222222222222\n"
            "\n"
            "  %%%%%\n"
            "\n"
            "222222");
  EXPECT_EQ(console.pauses, 131);
  EXPECT_EQ(console.elapsedMs, 131 * 20);
  // A wait after "  Working" and after each dot but the last: the k-th wait shows k dots.
  std::vector<long> dotsAtWaits;
  for (const Screen& screen : console.shown) {
    if (screen.CharAt(3, 24) != 'W') continue;
    long dots = 0;
    for (int row = 24; row <= 25; ++row)
      for (int column = 1; column <= ScreenColumns; ++column) dots += screen.CharAt(column, row) == '.';
    dotsAtWaits.push_back(dots);
  }
  ASSERT_EQ(dotsAtWaits.size(), 131u);
  for (long k = 0; k < 131; ++k) EXPECT_EQ(dotsAtWaits[static_cast<size_t>(k)], k);
}

TEST_F(ResetMonsters, AKeyAfterDoneBringsTheScreenBack) {
  Keys(console, "Y ");
  ResetMonsterData();
  ExpectScreenAsBefore();
  EXPECT_EQ(console.KeysLeft(), 0u);
}

struct Answer {
  const char* what;
  const char* keys;  // up to the answer
  char echo;
};

// Only the Y and N keys and Enter answer. A key without a character whose scan code is
// 89 (the code of Y) must not confirm.
TEST_F(ResetMonsters, OnlyYesNoAndEnterAnswer) {
  const Answer answers[] = {
      {"Enter", "{Enter}", 'N'},
      {"small n", "n", 'N'},
      {"Esc, blank and digits ignored", "{Esc} 19N", 'N'},
      {"scan code 89 ignored", "{ShiftF6}{Up}{Enter}", 'N'},
      {"capital Y", "Y", 'Y'},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.what);
    std::filesystem::remove(drive.Path("BENEMY.DAT"));
    ResetProgramState();
    DrawMainMenu();
    DrawSelectionMarker();
    before = CurrentScreen();
    Keys(console, answer.keys);
    RunToMorePrompt();
    // Y scrolls the screen up four rows; N scrolls nothing.
    const bool yes = answer.echo == 'Y';
    EXPECT_EQ(console.RowTrimmed(yes ? 18 : 22), std::string(Prompt) + answer.echo);
    EXPECT_EQ(console.RowTrimmed(yes ? 25 : 24), "<MORE>");
    EXPECT_EQ(drive.Exists("BENEMY.DAT"), answer.echo == 'Y');
  }
}

// Other keys are taken without echo or sound; the prompt keeps waiting.
TEST_F(ResetMonsters, IgnoredKeysShowNothing) {
  Keys(console, "{Esc} 7q{F1}{ShiftF6}");
  EXPECT_THROW(ResetMonsterData(), OutOfKeys);
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 21), TextRows(before, 1, 21));
  EXPECT_EQ(console.RowTrimmed(22), Prompt);
  EXPECT_EQ(console.RowTrimmed(23), "");
  EXPECT_EQ(CurrentScreen().cursorRow, 22);
  EXPECT_EQ(CurrentScreen().cursorColumn, 31);
  EXPECT_EQ(console.bells, 0);
  EXPECT_FALSE(drive.Exists("BENEMY.DAT"));
}

TEST_F(ResetMonsters, NoLeavesTheFileAndTheScreenAsTheyWere) {
  const std::string edited = NumberedMonsterFile(7);
  drive.WriteFile("BENEMY.DAT", edited);
  Keys(console, "{Enter}");
  RunToMorePrompt();
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 21), TextRows(before, 1, 21));
  EXPECT_EQ(console.RowTrimmed(22), std::string(Prompt) + "N");
  EXPECT_EQ(console.RowTrimmed(23), "");
  EXPECT_EQ(console.RowTrimmed(24), "<MORE>");
  EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22), "  22222 2222222 222222222 25222");
  Keys(console, "x");
  ResetProgramState();
  DrawMainMenu();
  DrawSelectionMarker();
  before = CurrentScreen();
  Keys(console, "nx");
  ResetMonsterData();
  ExpectScreenAsBefore();
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), edited);
  EXPECT_EQ(console.elapsedMs, 0);
}

TEST_F(ResetMonsters, AnyOldFileBecomesTheSameCompleteFile) {
  std::string edited = DefaultMonsterFileContents();
  edited[1] = 'X';       // a changed name
  edited[62] = '\x7F';   // a changed strength
  edited[200] = '\x55';  // a byte behind a death message
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
  } olds[] = {
      {"missing", ""},
      {"longer", NumberedMonsterFile(140)},
      {"shorter", NumberedMonsterFile(3)},
      {"not whole records", std::string(1000, '\x11')},
      {"edited", edited},
      {"already reset", DefaultMonsterFileContents()},
  };
  for (const auto& old : olds) {
    SCOPED_TRACE(old.what);
    std::filesystem::remove(drive.Path("BENEMY.DAT"));
    if (!old.bytes.empty()) drive.WriteFile("BENEMY.DAT", old.bytes);
    Keys(console, "Y ");
    ResetMonsterData();
    EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
    // Nothing but the new file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.Root()), std::filesystem::directory_iterator()),
              1);
  }
}

// The line end that leads to the progress line follows the writing: a reset that fails
// stops with the cursor right below the answer and nothing shown after it.
TEST_F(ResetMonsters, AFailedWriteStopsRightBelowTheAnswer) {
  std::filesystem::create_directory(drive.Path("BENEMY.DAT"));
  Keys(console, "Y");
  EXPECT_THROW(ResetMonsterData(), RuntimeError);
  EXPECT_EQ(console.RowTrimmed(22), std::string(Prompt) + "Y");
  EXPECT_EQ(CurrentScreen().cursorRow, 23);
  EXPECT_EQ(CurrentScreen().cursorColumn, 1);
  EXPECT_EQ(console.pauses, 0);
}

// The monster editor refuses a BENEMY.DAT without write bits; the reset does too, as
// root also, and leaves it as it was.
TEST_F(ResetMonsters, AReadOnlyFileStopsWithError5) {
  drive.WriteFile("BENEMY.DAT", "old monsters");
  std::filesystem::permissions(drive.Path("BENEMY.DAT"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  Keys(console, "Y");
  EXPECT_EQ(RuntimeErrorCode([] { ResetMonsterData(); }), ErrorAccessDenied);
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), "old monsters");
}

TEST_F(ResetMonsters, FileLiesInTheCurrentDirectory) {
  drive.ChangeTo("GAME/FLUSHKO");
  Keys(console, "Y ");
  ResetMonsterData();
  EXPECT_EQ(drive.ReadFile("GAME/FLUSHKO/BENEMY.DAT"), DefaultMonsterFileContents());
  EXPECT_FALSE(drive.Exists("BENEMY.DAT"));
}

}  // namespace
