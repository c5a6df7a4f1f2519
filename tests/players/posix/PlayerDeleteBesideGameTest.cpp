// The player delete beside a running game (another process's locks, renames and writes) and
// with faults injected at each of its file operations: Unix processes and the Unix fault shim.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "dos/ProgramStop.h"
#include "players/PlayerDeleteFixture.h"
#include "players/PlayerFile.h"
#include "support/Fixtures.h"
#include "support/Records.h"
#include "support/RunningGame.h"

namespace {

using PlayerDeleteBesideGame = PlayerDeleteFixture;

// ---- A delete beside a running game ----

TEST_F(PlayerDeleteBesideGame, WaitsForTheGamesLockAndKeepsWhatTheGameWroteUnderIt) {
  const auto players = NumberedPlayers(4);
  drive.WriteFile("FPLYRS.DAT", PlayerFileBytes(players));
  RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
  const std::string path = drive.Path("FPLYRS.DAT").string();
  OtherProcess game([&](OtherProcess& self) {
    const int fd = Game::Open(path);
    Game::LockRange(fd, 3 * PlayerRecordSize, PlayerRecordSize);
    self.Ready();
    Game::SleepMs(150);
    Game::WriteAt(fd, 3 * PlayerRecordSize, EncodedPlayer(SamplePlayer("Played", "P4")));
    Game::Append(path, EncodedPlayer(SamplePlayer("Newcomer", "N5")));
    Game::Unlock(fd);
    close(fd);
  });
  EXPECT_EQ(DeletePlayerRecord(file, "FPLYRS.DAT", 1), DeleteOutcome::Removed);
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"),
            PlayerFileBytes({players[0], players[2], SamplePlayer("Played", "P4"), SamplePlayer("Newcomer", "N5")}));
  EXPECT_EQ(file.Count(), 4);
}

TEST_F(PlayerDeleteBesideGame, DeletesFromTheFileThatReplacedTheOneOpen) {
  drive.WriteFile("FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(2)));
  RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
  const auto players = NumberedPlayers(5);
  OtherProcess game(
      [&](OtherProcess&) { Game::ReplaceByRename(drive.Path("FPLYRS.DAT").string(), PlayerFileBytes(players)); });
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_EQ(DeletePlayerRecord(file, "FPLYRS.DAT", 1), DeleteOutcome::Removed);
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes({players[0], players[2], players[3], players[4]}));
}

TEST_F(PlayerDeleteBesideGame, GivesUpOnAFileThatAProgramWithoutLocksKeepsWriting) {
  // Each time the delete reads the file, the game writes a counter into the add-on's own
  // byte of player 3, without a lock: every copy meets a change.
  const std::string before = PlayerFileBytes(NumberedPlayers(20000));
  drive.WriteFile("FPLYRS.DAT", before);
  RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
  const std::string path = drive.Path("FPLYRS.DAT").string();
  constexpr long CounterAt = 2 * PlayerRecordSize + 79;
  OtherProcess game([&](OtherProcess& self) {
    const int fd = Game::Open(path);
    const int watch = inotify_init1(IN_NONBLOCK);
    Game::Check(watch >= 0 && inotify_add_watch(watch, path.c_str(), IN_ACCESS) >= 0);
    self.Ready();
    char events[4096];
    for (uint8_t counter = 1; access((path + ".stop").c_str(), F_OK) != 0;) {
      pollfd wait{watch, POLLIN, 0};
      if (poll(&wait, 1, 10) <= 0) continue;
      while (read(watch, events, sizeof events) > 0) {
      }
      Game::WriteAt(fd, CounterAt, std::string(1, static_cast<char>(counter++)));
    }
    close(watch);
    close(fd);
  });
  // A copy the game's write missed (a slow machine) meets the game as a holder just before
  // the rename: nothing is deleted either way.
  const DeleteOutcome outcome = DeletePlayerRecord(file, "FPLYRS.DAT", 0);
  EXPECT_TRUE(outcome == DeleteOutcome::FileKeptChanging || outcome == DeleteOutcome::HeldByOthers)
      << static_cast<int>(outcome);
  drive.WriteFile("FPLYRS.DAT.stop", "");
  EXPECT_EQ(game.Wait(), 0);
  // Nobody deleted, nothing lost, no temporary file left, and the file still open.
  const std::string after = drive.ReadFile("FPLYRS.DAT");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, CounterAt), before.substr(0, CounterAt));
  EXPECT_EQ(after.substr(CounterAt + 1), before.substr(CounterAt + 1));
  EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"FPLYRS.DAT", "FPLYRS.DAT.stop"}));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Count(), 20000);
}

// ---- A delete that fails or is killed at each of its file operations ----

// Runs in a child under the fault shim, in the parent's current directory: deletes record 1
// of FPLYRS.DAT. Exit 0 when it went through, 50 on the runtime-error stop.
TEST(PlayerDeleteChild, DeleteRecordOne) {
  SKIP_UNLESS_CHILD();
  try {
    RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
    DeletePlayerRecord(file, "FPLYRS.DAT", 1);
  } catch (const RuntimeError&) {
    std::_Exit(50);
  }
}

class PlayerDeleteFaults : public ProgramTest {
 protected:
  // Fails (or kills) the nth file operation on the player files, n = 1, 2, ... until a run
  // goes through; after every run FPLYRS.DAT holds all the players or all but the deleted one.
  void Sweep(const std::string& action) {
#ifndef FLUSHCFG_FAILSHIM
    GTEST_SKIP() << "no fault shim in this build";
#else
    const std::string before = PlayerFileBytes(NumberedPlayers(4));
    const auto players = NumberedPlayers(4);
    const std::string after = PlayerFileBytes({players[0], players[2], players[3]});
    int nth = 1;
    for (; nth < 100; ++nth) {
      SCOPED_TRACE(action + " at operation " + std::to_string(nth));
      drive.WriteFile("FPLYRS.DAT", before);
      const int status =
          RunTestInChild("PlayerDeleteChild.DeleteRecordOne",
                         {std::string("LD_PRELOAD=") + FLUSHCFG_FAILSHIM,
                          "FAULT_OPS=open,read,write,fsync,close,rename,unlink,ftruncate", "FAULT_PATH=FPLYRS",
                          "FAULT_NTH=" + std::to_string(nth), "FAULT_ACTION=" + action, "FAULT_ERRNO=EIO"});
      const std::string now = drive.ReadFile("FPLYRS.DAT");
      EXPECT_TRUE(now == before || now == after);
      if (status == 0) {
        EXPECT_EQ(now, after);
        break;
      }
      EXPECT_EQ(status, action == "kill" ? 128 + SIGKILL : 50);
      if (action == "fail") {
        EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"FPLYRS.DAT"}));
      }
    }
    EXPECT_GT(nth, 3) << "the sweep met too few file operations";
    EXPECT_LT(nth, 100);
#endif
  }
};

TEST_F(PlayerDeleteFaults, AFailureAtAnyStepLeavesThePlayerFileWhole) { Sweep("fail"); }
TEST_F(PlayerDeleteFaults, AKillAtAnyStepLeavesOldOrNewFile) { Sweep("kill"); }

}  // namespace
