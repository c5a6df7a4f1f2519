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
      OtherProcess game([&](OtherProcess&) { Game::WriteAt(FilePath(), GamePlayer * PlayerRecordSize, EncodedPlayer(played)); });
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
  std::vector<PlayerRecord> replaced = NumberedPlayers(3);
  replaced[1].Name = "From The New File";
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
    EXPECT_NE(console.Row(7).find("From The New File"), std::string::npos);
    EXPECT_EQ(OnDisk(1).Alive, c.keys.back() == 'D' ? 0 : 1);
    EXPECT_EQ(drive.ReadFile("FPLYRS.DAT").size(), 3u * PlayerRecordSize);
  }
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
