// BENEMY.DAT while the add-on runs on other nodes: a second process writes, replaces and
// holds the file between the operator's keys; an edit keeps what it wrote, and the reset is
// not offered while the file is held.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Cursor.h"
#include "console/MarkerMenu.h"
#include "dos/RecordFile.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterEditor.h"
#include "monsters/ResetMonsters.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"
#include "support/Records.h"
#include "support/RunningGame.h"

namespace {

class MonstersBesideGame : public ::testing::Test {
 protected:
  MonstersBesideGame() {
    ResetProgramState();
    HideCursor();
    DrawMainMenu();
    DrawSelectionMarker();
    menu = CurrentScreen();
  }
  std::string FilePath() const { return drive.Path("BENEMY.DAT").string(); }
  // Runs until the function returns (true) or the keys run out (false).
  template <typename Function>
  bool Run(Function function, std::string_view keys) {
    Keys(console, keys);
    try {
      function();
      return true;
    } catch (const OutOfKeys&) {
      return false;
    }
  }
  // Before key `key`, another process writes `bytes` over record `record`.
  void GameWritesBeforeKey(int key, int record, const std::string& bytes) {
    console.beforeKey[key] = [=, this] {
      OtherProcess game([&](OtherProcess&) { Game::WriteAt(FilePath(), record * MonsterRecordSize, bytes); });
      EXPECT_EQ(game.Wait(), 0);
    };
  }

  TempDrive drive;
  KeyHookConsole console;
  Screen menu;
};

TEST_F(MonstersBesideGame, AnEditKeepsWhatTheGameWroteToTheMonsterSinceTheRedraw) {
  struct Case {
    const char* what;
    std::string keys;  // on monster 2 (record 1); the game writes before the last key
    void (*expect)(const MonsterRecord&);
  };
  const Case cases[] = {
      {"a text field", "+NAbc{Enter}", [](const MonsterRecord& m) { EXPECT_EQ(m.Name, "Abc"); }},
      {"a number field", "+S77{Enter}", [](const MonsterRecord& m) { EXPECT_EQ(m.Strength, 77); }},
      {"the death message", "+DGone{Enter}", [](const MonsterRecord& m) { EXPECT_EQ(m.DeathMessage, "Gone"); }},
  };
  MonsterRecord played = DecodedMonster(MonsterAt(NumberedMonsterFile(3), 1));
  played.Gold = 4242;
  played.Weapon = "Game Sword";
  played.HitPoints = 321;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.WriteFile("BENEMY.DAT", NumberedMonsterFile(3));
    console.ClearHooks();
    GameWritesBeforeKey(static_cast<int>(ScriptKeys(c.keys).size()) - 1, 1, EncodedMonster(played));
    EXPECT_FALSE(Run(MonsterEditor, c.keys));
    const MonsterRecord m = DecodedMonster(MonsterAt(drive.ReadFile("BENEMY.DAT"), 1));
    EXPECT_EQ(m.Gold, 4242);
    EXPECT_EQ(m.Weapon, "Game Sword");
    EXPECT_EQ(m.HitPoints, 321);
    c.expect(m);
    EXPECT_EQ(console.RowTrimmed(9), "  [G]old    : 4242");  // the screen shows the merged record
  }
}

TEST_F(MonstersBesideGame, AFileReplacedByARenameIsTheOneShownAndEdited) {
  std::string replaced = NumberedMonsterFile(3);
  MonsterRecord renamed = DecodedMonster(MonsterAt(replaced, 1));
  renamed.Name = "From The New File";
  replaced.replace(MonsterRecordSize, MonsterRecordSize, EncodedMonster(renamed));
  struct Case {
    const char* what;
    std::string keys;
    int strength;  // of record 1 afterwards
  };
  for (const Case& c : {Case{"between two redraws", "++-", 2}, Case{"before an edit", "+S5{Enter}", 5}}) {
    SCOPED_TRACE(c.what);
    drive.WriteFile("BENEMY.DAT", NumberedMonsterFile(131));
    console.ClearHooks();
    console.beforeKey[1] = [&] {
      OtherProcess game([&](OtherProcess&) { Game::ReplaceByRename(FilePath(), replaced); });
      EXPECT_EQ(game.Wait(), 0);
    };
    EXPECT_FALSE(Run(MonsterEditor, c.keys));
    EXPECT_EQ(console.RowTrimmed(7), "  [N]ame    : From The New File");
    const std::string after = drive.ReadFile("BENEMY.DAT");
    EXPECT_EQ(after.size(), 3u * MonsterRecordSize);
    EXPECT_EQ(DecodedMonster(MonsterAt(after, 1)).Strength, c.strength);
  }
}

TEST_F(MonstersBesideGame, TheResetIsNotAskedWhileAnotherProcessHoldsTheFile) {
  for (const bool ownProgram : {false, true}) {
    SCOPED_TRACE(ownProgram ? "a second copy" : "the game");
    const std::string before = NumberedMonsterFile(5);
    drive.WriteFile("BENEMY.DAT", before);
    OtherProcess game([&](OtherProcess& self) {
      if (ownProgram) Game::HoldAsThisProgram(self, "BENEMY.DAT", MonsterRecordSize);
      else Game::HoldOpen(self, FilePath());
    });
    EXPECT_FALSE(Run(ResetMonsterData, ""));
    EXPECT_EQ(console.Row(22).find("Reset Monster Datafile"), std::string::npos);
    EXPECT_EQ(console.RowTrimmed(22).rfind("  BENEMY.DAT is in use by ", 0), 0u) << console.Row(22);
    EXPECT_NE(console.Row(22).find("(process " + std::to_string(game.Pid()) + ")."), std::string::npos);
    EXPECT_EQ(console.RowTrimmed(23), "  The monsters can be reset when nobody is in the game.");
    const std::string held = console.RowTrimmed(22);  // the holder's name and process number vary
    EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22),
              "  0000000000 22 22 222 22 " + OneColor(held.substr(26, held.size() - 27), '0') + "2");
    EXPECT_EQ(ColorRows(CurrentScreen(), 23, 23), OneColor(console.RowTrimmed(23), '2'));
    // Y is no answer here: one key and the main menu is back, BENEMY.DAT as it was.
    ResetProgramState();
    DrawMainMenu();
    DrawSelectionMarker();
    menu = CurrentScreen();
    EXPECT_TRUE(Run(ResetMonsterData, "Y"));
    EXPECT_EQ(CurrentScreen().cells, menu.cells);
    EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), before);
    EXPECT_EQ(game.Wait(), 0);
  }
  // With nobody holding it, the question comes as before.
  EXPECT_FALSE(Run(ResetMonsterData, ""));
  EXPECT_EQ(console.RowTrimmed(22), "  Reset Monster Datafile? [N]:");
}

// A game that opens the file while the operator answers is found again under the write
// lock: the Y writes nothing, the message names it, and a key brings the menu back.
TEST_F(MonstersBesideGame, AHolderArrivingDuringTheQuestionStopsTheReset) {
  const std::string before = NumberedMonsterFile(5);
  drive.WriteFile("BENEMY.DAT", before);
  std::unique_ptr<OtherProcess> game;
  console.beforeKey[0] = [&] {
    game = std::make_unique<OtherProcess>([&](OtherProcess& self) { Game::HoldOpen(self, FilePath()); });
  };
  EXPECT_FALSE(Run(ResetMonsterData, "Y"));
  EXPECT_EQ(console.RowTrimmed(22).rfind("  BENEMY.DAT is in use by ", 0), 0u) << console.Row(22);
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), before);
  console.ClearHooks();
  ResetProgramState();
  DrawMainMenu();
  DrawSelectionMarker();
  menu = CurrentScreen();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->Wait(), 0);
  // Nobody there any more: the reset goes through.
  EXPECT_FALSE(Run(ResetMonsterData, "Y"));
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
}

// The shared file work, as the command line calls it: a holder found under the lock
// leaves the file as it was.
TEST_F(MonstersBesideGame, TheResetsFileWorkNamesTheHolders) {
  const std::string before = NumberedMonsterFile(5);
  drive.WriteFile("BENEMY.DAT", before);
  OtherProcess game([&](OtherProcess& self) { Game::HoldOpen(self, FilePath()); });
  const std::vector<FileHolder> holders = ReplaceWithDefaultMonsters();
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0].pid, game.Pid());
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), before);
  EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"BENEMY.DAT"}));
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_TRUE(ReplaceWithDefaultMonsters().empty());
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
}

}  // namespace
