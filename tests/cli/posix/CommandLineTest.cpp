// Parsing, help, usage errors, the reset, and the program's switch to the command line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "cli/CliTest.h"
#include "monsters/DefaultMonsters.h"

extern char** environ;

namespace {

using CommandLineTest = CliTest;

struct UsageCase {
  std::initializer_list<std::string> arguments;
  std::string_view message;
  std::string_view usage;
};

TEST_F(CommandLineTest, UsageErrorsExit64WithTheCommandsUsageLine) {
  const UsageCase cases[] = {
      {{"bogus"}, "not expected: bogus", "usage: flushcfg check |"},
      {{"--nope"}, "not expected: --nope", "usage: flushcfg check |"},
      {{"check", "extra"}, "not expected: extra", "usage: flushcfg check\n"},
      {{"install", "--yes"}, "not expected: --yes", "usage: flushcfg install\n"},
      {{"uninstall", "now"}, "not expected: now", "usage: flushcfg uninstall\n"},
      {{"export"}, "players|monsters is required", "usage: flushcfg export players|monsters"},
      {{"export", "dragons"}, "dragons not in {players,monsters}", "usage: flushcfg export"},
      {{"export", "players", "--format", "xml"}, "xml not in {json,csv}", "usage: flushcfg export"},
      {{"export", "players", "--output"}, "--output", "usage: flushcfg export"},
      {{"import", "players"}, "FILE is required", "usage: flushcfg import players|monsters FILE"},
      {{"reset-monsters", "--force"}, "not expected: --force", "usage: flushcfg reset-monsters --yes"},
  };
  for (const UsageCase& c : cases) {
    const CommandResult result = Run(c.arguments);
    SCOPED_TRACE(*c.arguments.begin());
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.usage), std::string::npos) << result.err;
    EXPECT_EQ(result.err.rfind("flushcfg: ", 0), 0u) << result.err;
  }
}

TEST_F(CommandLineTest, HelpAndVersionGoToStandardOutputWithStatus0) {
  const CommandResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (std::string_view command : {"check", "install", "uninstall", "reset-monsters", "export", "import", "FLUSHKO_DRIVES"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  const CommandResult exportHelp = Run({"export", "--help"});
  EXPECT_EQ(exportHelp.status, 0);
  EXPECT_NE(exportHelp.out.find("--format"), std::string::npos);
  const CommandResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("flushcfg ", 0), 0u);
  EXPECT_EQ(help.err + version.err, "");
}

TEST_F(CommandLineTest, ResetWithoutYesIsRefusedAndWritesNothing) {
  drive.WriteFile("FLUSHKO/BENEMY.DAT", "my own monsters");
  const CommandResult result = Run({"reset-monsters"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("--yes"), std::string::npos);
  EXPECT_EQ(drive.ReadFile("FLUSHKO/BENEMY.DAT"), "my own monsters");
}

TEST_F(CommandLineTest, ResetWithYesWritesTheBuiltInSetInTheCurrentDirectory) {
  WriteSettings();  // the add-on's path plays no part: BENEMY.DAT is by bare name
  drive.WriteFile("FLUSHKO/BENEMY.DAT", "my own monsters");
  const CommandResult result = Run({"reset-monsters", "--yes"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(drive.ReadFile("FLUSHKO/BENEMY.DAT"), DefaultMonsterFileContents());
  EXPECT_EQ(result.out, "");
}

TEST_F(CommandLineTest, AFailedWriteExitsWithItsDosCodeInWords) {
  drive.MakeDirectory("FLUSHKO/BENEMY.DAT");  // a directory where the file should be
  const CommandResult result = Run({"reset-monsters", "--yes"});
  EXPECT_EQ(result.status, 5);
  EXPECT_EQ(result.err, "flushcfg: BENEMY.DAT: access denied (error 5)\n");
}

// ---- The program itself: arguments switch to the command line, the screen is never used ----

struct ProgramRun {
  int status = -1;
  std::string out;
};

ProgramRun RunProgram(const std::vector<std::string>& arguments, const char* input = "/dev/null") {
  std::array<int, 2> pipe_{};
  EXPECT_EQ(pipe(pipe_.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipe_[0]);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  std::vector<char*> argv{const_cast<char*>(FLUSHCFG_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, FLUSHCFG_BINARY, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_[1]);
  ProgramRun run;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, static_cast<size_t>(got));
  close(pipe_[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST_F(CommandLineTest, TheProgramWithArgumentsIsAPlainCommandWithoutATerminal) {
  const ProgramRun missing = RunProgram({"export", "players"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "flushcfg: FPLYRS.DAT: not found (error 2)\n");
  const ProgramRun usage = RunProgram({"frobnicate"});
  EXPECT_EQ(usage.status, 64);
  EXPECT_EQ(usage.out.find('\x1b'), std::string::npos);
}

TEST_F(CommandLineTest, ImportReadsStandardInputForADash) {
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  ASSERT_EQ(Run({"export", "monsters", "--output", "monsters.json"}).status, 0);
  const ProgramRun run = RunProgram({"import", "monsters", "-", "--dry-run"}, "monsters.json");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "flushcfg: standard input: 131 monsters, all valid; nothing written (dry run)\n");
}

}  // namespace
