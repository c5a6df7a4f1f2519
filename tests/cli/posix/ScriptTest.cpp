// export and import as a script runs them: the real program from /bin/sh, with no terminal,
// no locale and nothing in the environment but the drives, in pipes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "cli/CliTest.h"
#include "players/PlayerFile.h"
#include "support/Records.h"

namespace {

struct ScriptRun {
  int status = -1;
  std::string out, err;
};

class ScriptTest : public CliTest {
 protected:
  void SetUp() override {
    WriteSettings();
    drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(20)));
  }
  // The script in the add-on's directory; "flushcfg" in it is the program under test.
  ScriptRun Script(const std::string& script) {
    const std::string program = std::string(FLUSHCFG_BUILD_DIR) + "/flushcfg";
    const std::string text = "flushcfg() { \"" + program + "\" \"$@\"; }\n" + script;
    const std::string drives = "FLUSHKO_DRIVES=C=" + drive.Root().string();
    const std::string out = drive.Path("script.out").string(), err = drive.Path("script.err").string();
    std::vector<char*> argv{const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(text.c_str()),
                            nullptr};
    std::vector<char*> environment{const_cast<char*>(drives.c_str()), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ScriptRun run;
    EXPECT_EQ(posix_spawn(&child, "/bin/sh", &actions, nullptr, argv.data(), environment.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = drive.ReadFile("script.out");
    run.err = drive.ReadFile("script.err");
    return run;
  }
};

TEST_F(ScriptTest, ANightlyBackupRestores) {
  const std::string players = drive.ReadFile("FLUSHKO/FPLYRS.DAT");
  const ScriptRun run = Script("flushcfg export players -o backup.json && flushcfg import players backup.json");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "C:\\FLUSHKO\\FPLYRS.DAT: 20 players imported\n") << run.err;
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT"), players);
}

TEST_F(ScriptTest, TheBulkChangeGoesInOnlyOverWhatItWasTakenFrom) {
  const ScriptRun done = Script(
      "flushcfg export players | sed 's/\"fights_left\":[0-9]*/\"fights_left\":3/g' |"
      " flushcfg import players --if-unchanged -");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT")[PlayerRecordSize * 19 + PlayerOffset::FightsLeft], 3);

  // The game writes between the export and the import.
  const ScriptRun refused = Script(
      "flushcfg export players > taken.json && printf x >> FPLYRS.DAT && "
      "flushcfg import players --if-unchanged taken.json");
  EXPECT_EQ(refused.status, 75);
  EXPECT_EQ(refused.err,
            "flushcfg: C:\\FLUSHKO\\FPLYRS.DAT: changed since the export (--if-unchanged); nothing written\n");
}

// head reads one byte and goes: the export ends at once, quietly, with 141, also where
// SIGPIPE is ignored.
TEST_F(ScriptTest, AClosedPipeEndsTheExportQuietly) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(20000)));
  for (const std::string trap : {"", "trap '' PIPE; "}) {
    const ScriptRun run = Script(trap + "{ flushcfg export players; echo $? > status; } | head -c 1 > /dev/null");
    EXPECT_EQ(drive.ReadFile("FLUSHKO/status"), "141\n") << trap;
    EXPECT_EQ(run.err, "") << trap;
  }
}

TEST_F(ScriptTest, RefusalsAreOneLineEach) {
  const std::string players = drive.ReadFile("FLUSHKO/FPLYRS.DAT");
  const ScriptRun run = Script(
      "flushcfg export players -o FPLYRS.DAT; echo $?; flushcfg import players /dev/zero; echo $?;"
      "printf '%1000000s' '' | tr ' ' '[' | flushcfg import players -; echo $?");
  EXPECT_EQ(run.out, "1\n1\n1\n");
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 4) << run.err;  // the last: the fault and the count
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT"), players);
}

// Two jobs at once: each import waits for the one before it and then writes, rather than
// finding it holding the file open and giving up as busy.
TEST_F(ScriptTest, ImportsStartedTogetherEachTakeTheirTurn) {
  const ScriptRun run = Script(
      "flushcfg export players -o a.json &&"
      " sed 's/\"fights_left\":[0-9]*/\"fights_left\":7/g' a.json > b.json &&"
      " for i in 1 2 3; do"
      "  (flushcfg import players a.json >/dev/null; echo $? >> statuses) &"
      "  (flushcfg import players b.json >/dev/null; echo $? >> statuses) &"
      " done; wait; cat statuses");
  EXPECT_EQ(run.out, "0\n0\n0\n0\n0\n0\n") << run.err;
  const std::string players = drive.ReadFile("FLUSHKO/FPLYRS.DAT");
  ASSERT_EQ(players.size(), 20 * static_cast<size_t>(PlayerRecordSize));
  const char fights = players[PlayerOffset::FightsLeft];
  for (size_t record = 0; record < 20; ++record)  // one import's records, not a mix
    EXPECT_EQ(players[record * PlayerRecordSize + PlayerOffset::FightsLeft] == 7, fights == 7) << record;
  EXPECT_EQ(drive.Entries("FLUSHKO"),
            (std::vector<std::string>{"FLUSHKO.CFG", "FPLYRS.DAT", "a.json", "b.json", "statuses"}));
}

}  // namespace
