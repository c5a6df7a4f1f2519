// The player editor while the add-on runs on other nodes: a second process writes, locks,
// holds open, replaces and appends to FPLYRS.DAT between the operator's keys, and nothing
// it wrote is lost to an edit or a delete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Cursor.h"
#include "console/MarkerMenu.h"
#include "players/PlayerEditor.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"
#include "support/Records.h"
#include "support/RunningGame.h"

namespace {

constexpr long GamePlayer = 5;  // player 6, the one the game updates

class PlayerEditorBesideGame : public ::testing::Test {
 protected:
  PlayerEditorBesideGame() {
    ResetProgramState();
    HideCursor();
    DrawMainMenu();
    DrawSelectionMarker();
    drive.WriteFile("FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(8)));
  }

  std::string FilePath() const { return drive.Path("FPLYRS.DAT").string(); }
  // Runs the editor until it returns (true) or the keys run out (false), the screen then
  // showing what waits for the next key.
  bool Run(std::string_view keys) {
    Keys(console, keys);
    try {
      PlayerEditor("");
      return true;
    } catch (const OutOfKeys&) {
      return false;
    }
  }
  PlayerRecord OnDisk(long index) const {
    const std::string bytes = drive.ReadFile("FPLYRS.DAT");
    EXPECT_GE(bytes.size(), static_cast<size_t>(index + 1) * PlayerRecordSize);
    return DecodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + index * PlayerRecordSize);
  }
  static std::string ScreenText() { return TextRows(CurrentScreen(), 1, ScreenRows); }
  // Before key `key`, the game writes player 6 as it plays: fights, contests, a mark and its
  // own three bytes.
  void GameUpdatesPlayerSixBeforeKey(int key) {
    console.beforeKey[key] = [this] {
      PlayerRecord played = NumberedPlayers(8)[GamePlayer];
      EncodePlayerRecord(played, played.Bytes.data());
      played.Bytes[79] = 0xA1;
      played.Bytes[87] = 0xB2;
      played.Bytes[88] = 0xC3;
      played.FightsLeft = 77;
      played.ContestsWon = 1234;
      played.Laid = 1;
      OtherProcess game(
          [&](OtherProcess&) { Game::WriteAt(FilePath(), GamePlayer * PlayerRecordSize, EncodedPlayer(played)); });
      EXPECT_EQ(game.Wait(), 0);
    };
  }
  void ExpectGameUpdateKept(const PlayerRecord& p) {
    EXPECT_EQ(p.FightsLeft, 77);
    EXPECT_EQ(p.ContestsWon, 1234);
    EXPECT_EQ(p.Laid, 1);
    EXPECT_EQ(p.Bytes[79], 0xA1);
    EXPECT_EQ(p.Bytes[87], 0xB2);
    EXPECT_EQ(p.Bytes[88], 0xC3);
  }

  TempDrive drive;
  KeyHookConsole console;
};

// ---- Edits ----

TEST_F(PlayerEditorBesideGame, AnEditOnThePlayerTheGameJustUpdatedKeepsTheGamesChange) {
  // Five + step to player 6; the game writes just before the key that ends the edit.
  struct Case {
    const char* what;
    std::string keys;
    void (*expect)(const PlayerRecord&);
  };
  const Case cases[] = {
      {"a mark", "+++++D", [](const PlayerRecord& p) { EXPECT_EQ(p.Alive, 0); }},
      {"an amount", "+++++T42{Enter}", [](const PlayerRecord& p) { EXPECT_EQ(p.TimesRelieved, 42); }},
      {"a name", "+++++NZed{Enter}", [](const PlayerRecord& p) { EXPECT_EQ(p.Name, "Zed"); }},
      {"a handle", "+++++HZz{Enter}", [](const PlayerRecord& p) { EXPECT_EQ(p.Handle, "Zz"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.WriteFile("FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(8)));
    console.ClearHooks();
    GameUpdatesPlayerSixBeforeKey(static_cast<int>(ScriptKeys(c.keys).size()) - 1);
    EXPECT_FALSE(Run(c.keys));
    const PlayerRecord p = OnDisk(GamePlayer);
    ExpectGameUpdateKept(p);
    c.expect(p);
    // The screen shows the record as merged.
    EXPECT_NE(ScreenText().find("ights Left     : 77"), std::string::npos);
  }
}

TEST_F(PlayerEditorBesideGame, TheGamesWritesToOtherPlayersAndItsAppendsAreKept) {
  console.beforeKey[1] = [this] {
    OtherProcess game([&](OtherProcess&) {
      Game::WriteAt(FilePath(), GamePlayer * PlayerRecordSize, EncodedPlayer(SamplePlayer("Played", "P6")));
      Game::Append(FilePath(), EncodedPlayer(SamplePlayer("Newcomer", "N9")));
    });
    EXPECT_EQ(game.Wait(), 0);
  };
  EXPECT_FALSE(Run("+D"));  // player 2's mark, between the game's two writes and after
  EXPECT_EQ(OnDisk(1).Alive, 0);
  EXPECT_EQ(OnDisk(GamePlayer).Name, "Played");
  EXPECT_EQ(OnDisk(8).Name, "Newcomer");
  EXPECT_EQ(console.RowTrimmed(5), "  Player 2 of 9");
}

TEST_F(PlayerEditorBesideGame, AnEditWaitsForTheGamesLockOnThePlayer) {
  std::unique_ptr<OtherProcess> game;
  console.beforeKey[5] = [&] {
    game = std::make_unique<OtherProcess>([&](OtherProcess& self) {
      const int fd = Game::Open(FilePath());
      Game::LockRange(fd, GamePlayer * PlayerRecordSize, PlayerRecordSize);
      self.Ready();
      Game::SleepMs(200);
      PlayerRecord played = NumberedPlayers(8)[GamePlayer];
      played.FightsLeft = 77;
      Game::WriteAt(fd, GamePlayer * PlayerRecordSize, EncodedPlayer(played));
      Game::Unlock(fd);
      close(fd);
    });
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Run("+++++O"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  ASSERT_TRUE(game);
  EXPECT_EQ(game->Wait(), 0);
  EXPECT_EQ(OnDisk(GamePlayer).FightsLeft, 77);
  EXPECT_EQ(OnDisk(GamePlayer).OrderedDrink, 1);
}

// ---- A file replaced by another program ----

TEST_F(PlayerEditorBesideGame, AFileReplacedByARenameIsTheOneShownAndEdited) {
  // Player 2 is still player 2 in the new file (same name and handle), with other fights.
  std::vector<PlayerRecord> replaced = NumberedPlayers(3);
  replaced[1].FightsLeft = 42;
  struct Case {
    const char* what;
    std::string keys;
  };
  // Replaced between two redraws, and between a redraw and an edit.
  for (const Case& c : {Case{"redraw", "++-"}, Case{"edit", "+D"}}) {
    SCOPED_TRACE(c.what);
    drive.WriteFile("FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(8)));
    console.ClearHooks();
    console.beforeKey[1] = [&] {
      OtherProcess game([&](OtherProcess&) { Game::ReplaceByRename(FilePath(), PlayerFileBytes(replaced)); });
      EXPECT_EQ(game.Wait(), 0);
    };
    EXPECT_FALSE(Run(c.keys));
    EXPECT_EQ(console.RowTrimmed(5), "  Player 2 of 3");
    EXPECT_NE(ScreenText().find("ights Left     : 42"), std::string::npos);
    EXPECT_EQ(OnDisk(1).Alive, c.keys.back() == 'D' ? 0 : 1);
    EXPECT_EQ(drive.ReadFile("FPLYRS.DAT").size(), 3u * PlayerRecordSize);
  }
}

// ---- Players moved by another program between the screen and the key ----

// With player 6 on the screen, another program changes what stands at that place before the
// key that writes: a second copy deletes a player before it, an import brings other
// players, the game writes another player there. The edit or delete then writes nothing,
// says so, and the editor shows the file as it is now.
TEST_F(PlayerEditorBesideGame, AnEditOrDeleteActsOnThePlayerShownOrOnNone) {
  std::vector<PlayerRecord> players = NumberedPlayers(8);
  std::vector<PlayerRecord> withoutFive = players;
  withoutFive.erase(withoutFive.begin() + 4);
  std::vector<PlayerRecord> imported = NumberedPlayers(8);
  for (PlayerRecord& p : imported) p.Handle = "Import" + p.Handle;
  struct Change {
    const char* what;
    std::string after;        // the file afterwards
    bool inPlace;             // written into the open file rather than renamed over it
    std::string screenAfter;  // row 7 once the message is past
  };
  const Change changes[] = {
      {"a player before deleted", PlayerFileBytes(withoutFive), false, "Player 7"},
      {"an import", PlayerFileBytes(imported), false, "ImportH6"},
      {"another player written there", PlayerFileBytes(withoutFive), true, "Player 7"},
  };
  struct Command {
    const char* what;
    std::string keys;
    int hookKey;  // the key before which the file changes
  };
  const Command commands[] = {
      {"a mark", "+++++D", 5},
      {"an amount", "+++++T42{Enter}", 8},
      {"a name", "+++++NZed{Enter}", 9},
      {"a delete", "+++++XY ", 7},
  };
  for (const Change& change : changes) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(change.what) + ", " + command.what);
      drive.WriteFile("FPLYRS.DAT", PlayerFileBytes(players));
      console.ClearHooks();
      console.beforeKey[command.hookKey] = [&] {
        OtherProcess other([&](OtherProcess&) {
          if (change.inPlace) Game::WriteAt(FilePath(), 0, change.after);
          else Game::ReplaceByRename(FilePath(), change.after);
        });
        EXPECT_EQ(other.Wait(), 0);
      };
      // The message waits for a key; the one past it shows the editor again.
      std::string message;
      console.beforeKey[static_cast<int>(ScriptKeys(command.keys).size())] = [&] { message = console.RowTrimmed(22); };
      EXPECT_FALSE(Run(command.keys + " "));
      EXPECT_EQ(message, "  FPLYRS.DAT changed meanwhile: nothing was written.");
      const std::string expected =
          change.inPlace ? change.after + PlayerFileBytes({players[7]}) : change.after;  // in place: the tail stays
      EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), expected);
      EXPECT_NE(console.Row(7).find(change.screenAfter), std::string::npos) << ScreenText();
    }
  }
}

// The delete looks for other holders again under the write lock, just before the rename:
// a game that opened the file while the operator confirmed keeps its players.
TEST_F(PlayerEditorBesideGame, TheDeleteLooksForHoldersAgainJustBeforeTheRename) {
  const std::string before = PlayerFileBytes(NumberedPlayers(8));
  std::unique_ptr<OtherProcess> game;
  console.beforeKey[2] = [&] {
    game = std::make_unique<OtherProcess>([&](OtherProcess& self) { Game::HoldOpen(self, FilePath()); });
  };
  EXPECT_FALSE(Run("+XY "));
  EXPECT_NE(console.Row(22).find("FPLYRS.DAT is in use by "), std::string::npos) << ScreenText();
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), before);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->Wait(), 0);
}

// ---- The delete while the game holds the file ----

TEST_F(PlayerEditorBesideGame, TheDeleteIsNotAskedWhileAnotherProcessHoldsTheFile) {
  struct Case {
    const char* holder;
    bool ownProgram;  // a second copy of this program, through its own file services
  };
  for (const Case& c : {Case{"the game", false}, Case{"a second copy", true}}) {
    SCOPED_TRACE(c.holder);
    const std::string before = PlayerFileBytes(NumberedPlayers(8));
    drive.WriteFile("FPLYRS.DAT", before);
    console.ClearHooks();
    OtherProcess game([&](OtherProcess& self) {
      if (c.ownProgram) return Game::HoldAsThisProgram(self, "FPLYRS.DAT", PlayerRecordSize);
      // The game's write after the refused delete lands in the file at the name.
      Game::HoldOpen(self, FilePath(), [](int fd) {
        Game::WriteAt(fd, GamePlayer * PlayerRecordSize, EncodedPlayer(SamplePlayer("Played", "P6")));
      });
    });
    EXPECT_FALSE(Run("+X"));
    const std::string screen = ScreenText();
    EXPECT_EQ(screen.find("Are they really"), std::string::npos);
    EXPECT_NE(console.Row(22).find("FPLYRS.DAT is in use by "), std::string::npos) << screen;
    EXPECT_NE(console.Row(22).find("(process " + std::to_string(game.Pid()) + ")"), std::string::npos) << screen;
    EXPECT_EQ(console.RowTrimmed(23), "  Players can be deleted when nobody is in the game.");
    // The file's name in the colour of its code, the rest in green.
    const std::string held = console.RowTrimmed(22);  // the holder's name and process number vary
    EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22),
              "  0000000000 22 22 222 22 " + OneColor(held.substr(26, held.size() - 27), '0') + "2");
    EXPECT_EQ(ColorRows(CurrentScreen(), 23, 23), OneColor(console.RowTrimmed(23), '2'));
    // A key past the message goes on with the editor: the same player, nothing deleted.
    console.ClearHooks();
    EXPECT_FALSE(Run("+X "));
    EXPECT_EQ(console.RowTrimmed(5), "  Player 2 of 8");
    EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), before);
    EXPECT_EQ(game.Wait(), 0);
    if (!c.ownProgram) {
      EXPECT_EQ(OnDisk(GamePlayer).Name, "Played");
    }
  }
}

}  // namespace
