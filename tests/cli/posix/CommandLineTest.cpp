// Parsing, help, usage errors, statuses, where the commands run, the reset, and the program's
// switch to the command line as scripts meet it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/CliTest.h"
#include "cli/CommandLine.h"
#include "monsters/DefaultMonsters.h"
#include "players/PlayerFile.h"
#include "support/Records.h"

namespace {

using CommandLineTest = CliTest;

// One usage error: the arguments, how the first line of standard error must begin, and a piece
// that must appear anywhere in standard error.
struct UsageCase {
  std::initializer_list<std::string> arguments;
  std::string_view message;  // the first line, after "flushcfg: "
  // Matched anywhere in the error output, not only at its start; a piece ending in "\n" pins the
  // end of that line too, so "usage: flushcfg install\n" fails if any option follows install.
  std::string_view usage;
};

TEST_F(CommandLineTest, UsageErrorsExit64WithTheCommandsUsageLine) {
  // Unknown commands with and without a near match ('bogus' gets no suggestion, 'exprot' gets
  // 'export'), extra operands, values outside a choice set, missing operands, a value given to a
  // flag, and a global option with no command after it. For "--output" with no value only the
  // option's name is pinned, not the rest of the wording.
  const UsageCase cases[] = {
      {{"bogus"}, "'bogus' is not a command\n", "usage: flushcfg [-C DIR] [-q] check |"},
      {{"exprot", "players"}, "'exprot' is not a command; did you mean 'export'?\n", "usage: flushcfg [-C DIR]"},
      {{"instal"}, "'instal' is not a command; did you mean 'install'?\n", "usage: flushcfg [-C DIR]"},
      {{"--nope"}, "not expected: --nope\n", "usage: flushcfg [-C DIR] [-q] check |"},
      {{"check", "extra"}, "not expected: extra\n", "usage: flushcfg check [--format text|json]\n"},
      {{"check", "install"}, "not expected: install\n", "usage: flushcfg check [--format text|json]\n"},
      {{"export", "players", "check"}, "not expected: check\n", "usage: flushcfg export"},
      {{"check", "--format", "xml"}, "--format: xml not in {text,json}\n", "usage: flushcfg check"},
      {{"install", "--yes"}, "not expected: --yes\n", "usage: flushcfg install\n"},
      {{"uninstall", "now"}, "not expected: now\n", "usage: flushcfg uninstall\n"},
      {{"export"}, "players|monsters is required\n", "usage: flushcfg export players|monsters"},
      {{"export", "dragons"}, "players|monsters: dragons not in {players,monsters}\n", "usage: flushcfg export"},
      {{"export", "players", "--format", "xml"}, "--format: xml not in {json,csv}\n", "usage: flushcfg export"},
      {{"export", "players", "--output"}, "--output", "usage: flushcfg export"},
      {{"export", "players", "--formt", "csv"},
       "not expected: --formt csv; did you mean '--format'?\n",
       "usage: flushcfg export"},
      {{"import", "players"}, "FILE is required\n", "usage: flushcfg import players|monsters FILE"},
      {{"import", "players", "x.json", "--dryrun"},
       "not expected: --dryrun; did you mean '--dry-run'?\n",
       "usage: flushcfg import"},
      {{"import", "players", "x.json", "--dry-run=no"}, "--dry-run takes no value\n", "usage: flushcfg import"},
      {{"reset-monsters", "--force"}, "not expected: --force\n", "usage: flushcfg reset-monsters --yes"},
      {{"reset-monsters", "--yes=false"}, "--yes takes no value\n", "usage: flushcfg reset-monsters --yes"},
      {{"help", "exprt"}, "'exprt' is not a command; did you mean 'export'?\n", "usage: flushcfg help [COMMAND]"},
      {{"-q"}, "no command given\n", "usage: flushcfg [-C DIR]"},
  };
  for (const UsageCase& c : cases) {
    const CommandResult result = Run(c.arguments);
    SCOPED_TRACE(*c.arguments.begin() + " ... " + std::string(c.message));
    // Every usage error gives 64 and writes nothing to standard output.
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    // rfind from position 0 can only match at 0, so this checks that err begins with the prefix
    // and the message.
    EXPECT_EQ(result.err.rfind("flushcfg: " + std::string(c.message), 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.usage), std::string::npos) << result.err;
  }
}

// As most Unix tools: the last of a repeated option counts.
TEST_F(CommandLineTest, ARepeatedOptionCountsOnceTheLast) {
  // No settings are written here: reading BENEMY.DAT for export needs none.
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  // -f is the short form of --format; json then csv must leave csv, seen from the CSV header at
  // the start of the output.
  const CommandResult csv = Run({"export", "monsters", "-f", "json", "-f", "csv"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.rfind("level,number,name", 0), 0u);
  // The order reversed: json wins, seen from the JSON object's opening.
  const CommandResult json = Run({"export", "monsters", "--format", "csv", "--format", "json"});
  EXPECT_EQ(json.out.rfind("{\"format\": \"flushcfg-monsters\"", 0), 0u);
}

TEST_F(CommandLineTest, HelpAndVersionGoToStandardOutputWithStatus0) {
  const CommandResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  // The general help names every command, the drives variable and the global options.
  for (std::string_view word :
       {"check", "install", "uninstall", "reset-monsters", "export", "import", "FLUSHKO_DRIVES", "-C DIR", "--quiet"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  // The status table: two leading spaces and a trailing space make "  1 " a table entry of its own
  // and not part of "101"; the DOS codes appear with their words.
  for (std::string_view status : {"  0 ", "  1 ", "  64 ", "  75 ", "  141 ", "2 not found", "3 path not found",
                                  "5 access denied", "101 disk full", "150 write-protected"})
    EXPECT_NE(help.out.find(status), std::string::npos) << status;
  // -h, --help and the bare help command print the same text.
  EXPECT_EQ(Run({"-h"}).out, help.out);
  EXPECT_EQ(Run({"help"}).out, help.out);
  // A command's help reached both ways, through --help after the command and through help COMMAND,
  // must meet the same expectations.
  for (std::initializer_list<std::string> arguments :
       {std::initializer_list<std::string>{"export", "--help"}, {"help", "export"}}) {
    const CommandResult exportHelp = Run(arguments);
    EXPECT_EQ(exportHelp.status, 0);
    EXPECT_NE(exportHelp.out.find("Usage: flushcfg export [OPTIONS] players|monsters\n"), std::string::npos);
    EXPECT_NE(exportHelp.out.find("-f,--format json|csv"), std::string::npos) << exportHelp.out;
    // The value of --format appears as its choices json|csv, and no "TEXT" appears anywhere in
    // export's help.
    EXPECT_EQ(exportHelp.out.find("TEXT"), std::string::npos) << exportHelp.out;
    // The Examples section ends the help: everything from the last "Examples:" on must be exactly
    // these two lines.
    EXPECT_EQ(exportHelp.out.substr(exportHelp.out.rfind("Examples:")),
              "Examples:\n  flushcfg export players > players.json\n"
              "  flushcfg export monsters --format csv --output monsters.csv\n");
  }
  // Each other command's help also ends in examples that start with a flushcfg command.
  for (std::string_view command : {"check", "install", "uninstall", "reset-monsters", "import", "help"})
    EXPECT_NE(Run({"help", std::string(command)}).out.find("Examples:\n  flushcfg "), std::string::npos) << command;
  const CommandResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("flushcfg ", 0), 0u);
  // Neither help nor version writes to standard error.
  EXPECT_EQ(help.err + version.err, "");
}

TEST_F(CommandLineTest, ResetWithoutYesIsRefusedAndWritesNothing) {
  WriteSettings();
  drive.WriteFile("FLUSHKO/BENEMY.DAT", "my own monsters");
  // Without --yes the reset is refused with status 1 rather than the usage status 64, names the
  // missing --yes, and leaves the file as it was.
  const CommandResult result = Run({"reset-monsters"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("--yes"), std::string::npos);
  EXPECT_EQ(drive.ReadFile("FLUSHKO/BENEMY.DAT"), "my own monsters");
}

TEST_F(CommandLineTest, ResetWithYesWritesTheBuiltInSetInTheCurrentDirectory) {
  WriteSettings();  // the add-on's path plays no part: BENEMY.DAT is by bare name
  drive.WriteFile("FLUSHKO/BENEMY.DAT", "my own monsters");
  // -y is the short form of --yes.
  const CommandResult result = Run({"reset-monsters", "-y"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(drive.ReadFile("FLUSHKO/BENEMY.DAT"), DefaultMonsterFileContents());
  // The outcome line counts the monsters written: 131 in the built-in set.
  EXPECT_EQ(result.out, "BENEMY.DAT: the built-in 131 monsters written\n");
  EXPECT_EQ(result.err, "");
}

// Outcome lines on standard output for every command that writes; --quiet drops them alone.
TEST_F(CommandLineTest, OutcomeLinesGoToStandardOutputAndQuietDropsThemOnly) {
  WriteSettings();
  WriteDemoPlayers();
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  // The export gives the import below its input; the 12 players in its outcome come from
  // WriteDemoPlayers.
  ASSERT_EQ(Run({"export", "players", "-o", "players.json"}).status, 0);
  struct Case {
    std::initializer_list<std::string> arguments;
    std::string_view outcome;
  };
  // Order matters: the install case is followed by uninstall, whose loud run then takes out what
  // the quiet install left.
  const Case cases[] = {
      {{"install"}, "C:\\LORD\\3RDPARTY.DAT: created with the Flushko in it; FLUSHKO.BAT written\n"},
      {{"uninstall"}, "C:\\LORD\\3RDPARTY.DAT: the Flushko taken out; no FLUSHKO.BAT left\n"},
      {{"reset-monsters", "--yes"}, "BENEMY.DAT: the built-in 131 monsters written\n"},
      {{"import", "players", "players.json"}, "C:\\FLUSHKO\\FPLYRS.DAT: 12 players imported\n"},
      {{"import", "players", "players.json", "-n"}, "players.json: 12 players, all valid; nothing written (dry run)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.arguments.begin());
    const CommandResult said = Run(c.arguments);
    EXPECT_EQ(said.status, 0) << said.err;
    EXPECT_EQ(said.out, c.outcome);
    EXPECT_EQ(said.err, "");
    // The loud install left the add-on listed; undoing it lets the quiet run below install afresh
    // and not meet it already there.
    if (*c.arguments.begin() == "install") Run({"uninstall"});
    // The quiet run calls RunCommandLine directly with streams of its own and -q in front; argv
    // points into quietly's strings, which live until the end of this pass.
    std::vector<std::string> quietly{"flushcfg", "-q"};
    quietly.insert(quietly.end(), c.arguments.begin(), c.arguments.end());
    std::vector<const char*> argv;
    for (const std::string& argument : quietly) argv.push_back(argument.c_str());
    std::ostringstream out, err;
    // As before each direct call of RunCommandLine in these tests, the program's state is reset
    // first.
    ResetProgramState();
    EXPECT_EQ(RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), 0);
    // With -q a successful command writes nothing at all, to either stream.
    EXPECT_EQ(out.str() + err.str(), "");
  }
  // Quiet keeps what is asked for and every message.
  const CommandResult exported = Run({"--quiet", "export", "monsters"});
  EXPECT_EQ(exported.out.rfind("{\"format\"", 0), 0u);
  // -q after the command is accepted too; the refusal's status and message are kept.
  const CommandResult refused = Run({"reset-monsters", "-q"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err, "");
}

TEST_F(CommandLineTest, AFailedWriteNamesTheFileItsDosCodeAndTheSystemsReason) {
  WriteSettings();
  // A directory in the file's place gives DOS code 5, access denied, as the status, with the
  // system's own wording after it.
  drive.MakeDirectory("FLUSHKO/BENEMY.DAT");  // a directory where the file should be
  const CommandResult directory = Run({"reset-monsters", "--yes"});
  EXPECT_EQ(directory.status, 5);
  EXPECT_EQ(directory.err, "flushcfg: BENEMY.DAT: a directory, not a file (error 5; Is a directory)\n");
  // The missing backups directory makes it 3, path not found, not 2, file not found.
  const CommandResult missing = Run({"import", "players", "backups/x.json"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.err, "flushcfg: backups/x.json: path not found (error 3; No such file or directory)\n");
  // A directory given as the import's input is refused the same way as one in the output's place.
  const CommandResult input = Run({"import", "players", drive.Path("LORD").string()});
  EXPECT_EQ(input.status, 5);
  EXPECT_EQ(input.err,
            "flushcfg: " + drive.Path("LORD").string() + ": a directory, not a file (error 5; Is a directory)\n");
}

// The commands that write need the add-on's directory; the ones that read run anywhere.
TEST_F(CommandLineTest, WritingCommandsOutsideTheAddonsDirectoryAreRefusedAndWriteNothing) {
  WriteDemoPlayers();
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  ASSERT_EQ(Run({"export", "monsters", "-o", "monsters.json"}).status, 0);
  // A list that already names the add-on, so the uninstall would have something to take out and is
  // still refused.
  drive.WriteFile("LORD/3RDPARTY.DAT", "C:\\LORD\\FLUSHKO.BAT *\r\nThe Flushko\r\n");
  drive.ChangeTo("LORD");  // a cron job without cd
  const std::string input = drive.Path("FLUSHKO/monsters.json").string();
  // A snapshot of the whole drive, compared after each refused command.
  const auto before = DriveContents();
  for (std::initializer_list<std::string> arguments : {std::initializer_list<std::string>{"install"},
                                                       {"uninstall"},
                                                       {"reset-monsters", "--yes"},
                                                       {"import", "monsters", input}}) {
    const CommandResult refused = Run(arguments);
    SCOPED_TRACE(*arguments.begin());
    // Status 2, FLUSHKO.CFG not found, with a hint to use -C; nothing on standard output.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "flushcfg: FLUSHKO.CFG: not found (error 2): run in the add-on's directory or give -C DIR\n");
    EXPECT_EQ(DriveContents(), before);
  }
  // A dry run only reads, so it runs outside the add-on's directory.
  EXPECT_EQ(Run({"import", "monsters", input, "--dry-run"}).status, 0);
  const CommandResult check = Run({"check"});
  // check reports the missing settings on standard output with status 1, and writes nothing.
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out.rfind("FLUSHKO.CFG: not found; the setup writes it\n", 0), 0u) << check.out;
  EXPECT_EQ(DriveContents(), before);
}

TEST_F(CommandLineTest, DashCRunsAsIfStartedInThatDirectory) {
  WriteSettings();
  drive.WriteFile("FLUSHKO/BENEMY.DAT", "my own monsters");
  drive.ChangeTo("LORD");
  // With an absolute -C the reset writes into FLUSHKO and not into LORD, the directory it was
  // started in.
  const CommandResult reset = Run({"-C", drive.Path("FLUSHKO").string(), "reset-monsters", "--yes"});
  EXPECT_EQ(reset.status, 0) << reset.err;
  EXPECT_EQ(drive.ReadFile("FLUSHKO/BENEMY.DAT"), DefaultMonsterFileContents());
  EXPECT_FALSE(drive.Exists("LORD/BENEMY.DAT"));
  // A relative -C is taken from the working directory, LORD here.
  const CommandResult relative = Run({"-C", "../FLUSHKO", "export", "monsters", "-f", "csv"});
  EXPECT_EQ(relative.status, 0) << relative.err;
  // A missing directory and a path that is a file, the FLUSHKO.CFG WriteSettings wrote, both give
  // 3, path not found, naming the path as given.
  for (const std::string& notThere : {drive.Path("NOWHERE").string(), drive.Path("FLUSHKO/FLUSHKO.CFG").string()}) {
    const CommandResult missing = Run({"-C", notThere, "check"});
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err.rfind("flushcfg: " + notThere + ": path not found (error 3; ", 0), 0u) << missing.err;
  }
}

// ---- The program itself, started as a script starts it ----

TEST_F(CommandLineTest, TheProgramWithArgumentsIsAPlainCommandWithoutATerminal) {
  // The real binary in a process of its own; with no FPLYRS.DAT the export fails with status 2 and
  // the system's reason, and prints nothing to standard output.
  const ProgramRun missing = RunProgram(ProgramOptions({"export", "players"}));
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "flushcfg: FPLYRS.DAT: not found (error 2; No such file or directory)\n");
  const ProgramRun usage = RunProgram(ProgramOptions({"frobnicate"}));
  EXPECT_EQ(usage.status, 64);
  // No escape byte in either stream: no colours or screen codes when both are pipes.
  EXPECT_EQ((usage.out + usage.err).find('\x1b'), std::string::npos);
}

// Help, version and usage errors need no drives: a working directory on none of them, and
// no environment at all, as cron gives.
TEST_F(CommandLineTest, HelpVersionAndUsageErrorsComeBeforeTheDrivesAreLookedAt) {
  // Drive C is LORD alone, so the working directory FLUSHKO lies on none of the drives.
  const std::vector<std::string> drives{"FLUSHKO_DRIVES=C=" + drive.Path("LORD").string()};
  const std::string elsewhere = drive.Path("FLUSHKO").string();
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {{"--version"}, 0}, {{"--help"}, 0},       {{"help", "import"}, 0},
      {{"exprot"}, 64},   {{"check", "-x"}, 64}, {{"check"}, 3},  // the working directory is needed from here on
  };
  for (const Case& c : cases) {
    // Each case runs twice: with the test's own environment added, and with FLUSHKO_DRIVES as the
    // only variable.
    for (bool clear : {false, true}) {
      SCOPED_TRACE(c.arguments.front());
      ProgramOptions options(c.arguments);
      options.directory = elsewhere;
      options.clearEnvironment = clear;
      options.environment = drives;
      const ProgramRun run = RunProgram(options);
      EXPECT_EQ(run.status, c.status) << run.err;
      // check is the first case that needs the working directory on a drive, and the error says
      // so.
      if (c.status == 3) {
        EXPECT_NE(run.err.find("lies on none of the drives"), std::string::npos) << run.err;
      }
    }
  }
  // -C into LORD, which is drive C, lets check run and print its report though started from
  // FLUSHKO.
  ProgramOptions moving({"-C", drive.Path("LORD").string(), "check"});
  moving.directory = elsewhere;
  moving.environment = drives;
  const ProgramRun moved = RunProgram(moving);
  EXPECT_NE(moved.out.find("check: "), std::string::npos) << moved.err;
}

TEST_F(CommandLineTest, ImportReadsStandardInputForADash) {
  WriteSettings();
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  ASSERT_EQ(Run({"export", "monsters", "--output", "monsters.json"}).status, 0);
  // "-" for FILE reads standard input, which RunProgram opens from options.input.
  ProgramOptions options({"import", "monsters", "-", "--dry-run"});
  options.input = "monsters.json";
  const ProgramRun run = RunProgram(options);
  EXPECT_EQ(run.status, 0);
  // The outcome names the input as "standard input" where a file name would be.
  EXPECT_EQ(run.out, "standard input: 131 monsters, all valid; nothing written (dry run)\n");
  EXPECT_EQ(run.err, "");
}

// `flushcfg export players | head -1`: the reader has what it wanted; no message, status 141,
// whether SIGPIPE ends the program or is ignored (as systemd runs services).
TEST_F(CommandLineTest, AClosedPipeEndsQuietlyWithStatus141) {
  WriteSettings();
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(50)));
  for (std::vector<std::string> arguments : {std::vector<std::string>{"export", "players"}, {"check"}}) {
    // With SIGPIPE at its default the program is killed, and RunProgram turns that into 128 plus
    // 13, 141; with it ignored the program must end with 141 itself when a write fails with EPIPE.
    for (bool ignored : {false, true}) {
      SCOPED_TRACE(arguments.front() + (ignored ? " with SIGPIPE ignored" : ""));
      ProgramOptions options(arguments);
      // The pipe's read end is closed before the program starts, so its first write finds no
      // reader.
      options.closedOutput = true;
      options.ignorePipeSignal = ignored;
      const ProgramRun run = RunProgram(options);
      EXPECT_EQ(run.status, 141);
      EXPECT_EQ(run.err, "");
    }
  }
}

// A report that cannot be written is no success: `check >/dev/full` and the like.
TEST_F(CommandLineTest, AFullOutputIsTheCommandsFailure) {
  WriteSettings();
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(3)));
  // Even --version's single line counts: a write that fails makes the command fail.
  for (std::vector<std::string> arguments :
       {std::vector<std::string>{"check"}, {"check", "--format", "json"}, {"export", "players"}, {"--version"}}) {
    SCOPED_TRACE(arguments.front());
    ProgramOptions options(arguments);
    // On /dev/full each write fails with ENOSPC, which the program reports as DOS code 101, disk
    // full.
    options.output = "/dev/full";
    const ProgramRun run = RunProgram(options);
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.err, "flushcfg: standard output: disk full (error 101; No space left on device)\n");
  }
}

// The last line of defence: any other failure is the runtime-error stop, never an abort.
TEST_F(CommandLineTest, AnyOtherFailureIsTheRuntimeErrorStopNotAnAbort) {
  // A buffer that throws bad_alloc on the first character written.
  struct Exhausted : std::streambuf {
    int_type overflow(int_type) override { throw std::bad_alloc(); }
  } exhausted;
  std::ostream out(&exhausted);
  // With badbit among its exceptions the stream lets the throw out of the write instead of only
  // setting badbit.
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  const char* argv[] = {"flushcfg", "check"};
  ResetProgramState();
  // The failure reaches the top of RunCommandLine and becomes status 201, a message naming the
  // exception and "Runtime error 201 at ", not an abort.
  EXPECT_EQ(RunCommandLine(2, argv, out, err), 201);
  EXPECT_EQ(err.str().rfind("flushcfg: std::bad_alloc: Runtime error 201 at ", 0), 0u) << err.str();
}

}  // namespace
