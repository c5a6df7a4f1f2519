// Import and reset beside a running game: a data file that another process holds open is
// not replaced.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "cli/CliTest.h"
#include "monsters/DefaultMonsters.h"
#include "support/RunningGame.h"

namespace {

class BesideGameTest : public CliTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc here";
    WriteSettings();
    WriteDemoPlayers();
    drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
    ASSERT_EQ(Run({"export", "players", "--output", "players.json"}).status, 0);
    ASSERT_EQ(Run({"export", "monsters", "--output", "monsters.json"}).status, 0);
    drive.WriteFile("FLUSHKO/BENEMY.DAT", "the board's own monsters");
  }
  // A game node that holds the file open until the test ends it.
  std::unique_ptr<OtherProcess> HoldOpen(std::string_view file) {
    const std::string path = drive.Path(file).string();
    return std::make_unique<OtherProcess>([path](OtherProcess& self) { Game::HoldOpen(self, path); });
  }
};

struct HeldCase {
  std::initializer_list<std::string> arguments;
  std::string_view held;     // below the drive's root
  std::string_view dosName;  // as the message names it
};

TEST_F(BesideGameTest, AHeldDataFileIsRefusedNamingTheProgramAndLeftAsItWas) {
  const HeldCase cases[] = {
      {{"import", "players", "players.json"}, "FLUSHKO/FPLYRS.DAT", "C:\\FLUSHKO\\FPLYRS.DAT"},
      {{"import", "monsters", "monsters.json"}, "FLUSHKO/BENEMY.DAT", "BENEMY.DAT"},
      {{"reset-monsters", "--yes"}, "FLUSHKO/BENEMY.DAT", "BENEMY.DAT"},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(*c.arguments.begin() + " of " + std::string(c.held));
    const std::string before = drive.ReadFile(c.held);
    auto game = HoldOpen(c.held);
    const CommandResult refused = Run(c.arguments);
    EXPECT_EQ(refused.status, 75);  // busy: worth a retry
    EXPECT_EQ(refused.err, "flushcfg: " + std::string(c.dosName) + ": open in test_cli (process " +
                               std::to_string(game->Pid()) + "); nothing written\n");
    EXPECT_EQ(drive.ReadFile(c.held), before);
    EXPECT_EQ(game->Wait(), 0);
    EXPECT_EQ(Run(c.arguments).status, 0) << "the game gone, the same command is done";
    drive.WriteFile(c.held, before);
  }
}

TEST_F(BesideGameTest, ADryRunWritesNothingAndSoIsNotRefused) {
  auto game = HoldOpen("FLUSHKO/FPLYRS.DAT");
  const CommandResult result = Run({"import", "players", "players.json", "--dry-run"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(game->Wait(), 0);
}

// Another writer holds the file's write lock: an import waits a few seconds for it, then
// gives up with "busy" and status 75, a failure worth a retry; one given up in time is waited for.
TEST_F(BesideGameTest, AnotherWritersLockIsWaitedForThenBusy) {
  const std::string path = drive.Path("FLUSHKO/FPLYRS.DAT").string();
  const std::string before = drive.ReadFile("FLUSHKO/FPLYRS.DAT");
  const auto lockFor = [&](int milliseconds) {
    return std::make_unique<OtherProcess>([path, milliseconds](OtherProcess& self) {
      const int fd = Game::Open(path);
      Game::LockRange(fd, 0, 0);
      self.Ready();
      Game::SleepMs(milliseconds);
    });
  };
  {
    auto writer = lockFor(6000);  // past the command line's wait
    const CommandResult busy = Run({"import", "players", "players.json"});
    EXPECT_EQ(busy.status, 75);
    EXPECT_EQ(busy.err, "flushcfg: C:\\FLUSHKO\\FPLYRS.DAT: busy: another writer holds it; nothing written\n");
    EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT"), before);
  }
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", "");
  auto writer = lockFor(500);
  const CommandResult waited = Run({"import", "players", "players.json"});
  EXPECT_EQ(waited.status, 0) << waited.err;
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT"), before);
}

}  // namespace
