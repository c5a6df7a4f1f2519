// install and uninstall: the outcome as one line of output, refusals and failures as messages.
#include <filesystem>
#include <optional>

#include "cli/CliTest.h"

namespace {

// Runs the install and uninstall commands through CliTest's Run against a test drive, then checks
// the exit status, both output streams and the files left behind. FileIfThere returns nullopt for
// an absent file, so one table can expect a file to be gone as well as expect its contents.
// HostGameCases is table-driven: every case first resets the list and batch file in LORD to its
// own starting state, so cases cannot leak into each other. The refusal test compares a snapshot
// of the whole drive, and the failure test puts a directory where the list should be.
class InstallCommandTest : public CliTest {
 protected:
  std::optional<std::string> FileIfThere(std::string_view file) const {
    return drive.Exists(file) ? std::optional(drive.ReadFile(file)) : std::nullopt;
  }
};

// OtherAddon precedes the Flushko entry in each list, which shows that install appends after
// existing entries and uninstall removes only the Flushko's entry.
const std::string OtherAddon = "C:\\LORD\\DOORS\\PIGSTY.BAT *\r\n`2Wallow in the `0Pig Sty\r\n";
const std::string Entry = "C:\\LORD\\FLUSHKO.BAT *\r\n`2Relieve yourself at the `0Flushko...\r\n";
const std::string Batch = "@ECHO OFF\r\nC:\r\nCD\\FLUSHKO\r\nFLUSHKO.EXE %1\r\nC:\r\nCD\\LORD";
// EditedBatch differs from Batch, so the cases can tell whether a command rewrote the batch file
// or left it alone.
const std::string EditedBatch = "@ECHO OFF\r\nCD \\FLUSHKO\r\ndosemu FLUSHKO.EXE %1\r\n";

// The board's files in LORD's directory before and after one command; nullopt: no such file.
struct HostGameCase {
  std::string_view name;
  std::string_view command;
  std::optional<std::string> listBefore, batchBefore;
  std::string_view out;
  std::optional<std::string> listAfter, batchAfter;
};

const HostGameCase HostGameCases[] = {
    {"install appends the entry", "install", OtherAddon, std::nullopt,
     "C:\\LORD\\3RDPARTY.DAT: the Flushko added; FLUSHKO.BAT written\n", OtherAddon + Entry, Batch},
    {"install creates a missing list", "install", std::nullopt, std::nullopt,
     "C:\\LORD\\3RDPARTY.DAT: created with the Flushko in it; FLUSHKO.BAT written\n", Entry, Batch},
    {"install when installed keeps an edited batch file", "install", OtherAddon + Entry, EditedBatch,
     "C:\\LORD\\3RDPARTY.DAT: the Flushko is already installed; nothing written\n", OtherAddon + Entry, EditedBatch},
    {"install restores a missing batch file", "install", OtherAddon + Entry, std::nullopt,
     "C:\\LORD\\FLUSHKO.BAT: was missing though 3RDPARTY.DAT lists the Flushko; written anew\n", OtherAddon + Entry,
     Batch},
    {"uninstall takes out the entry and the batch file", "uninstall", OtherAddon + Entry, EditedBatch,
     "C:\\LORD\\3RDPARTY.DAT: the Flushko taken out; no FLUSHKO.BAT left\n", OtherAddon, std::nullopt},
    {"uninstall when not installed", "uninstall", OtherAddon, Batch,
     "C:\\LORD\\3RDPARTY.DAT: the Flushko is not installed; nothing written\n", OtherAddon, Batch},
    {"uninstall with no list", "uninstall", std::nullopt, Batch,
     "C:\\LORD\\3RDPARTY.DAT: not found, so the Flushko is not installed; nothing written\n", std::nullopt, Batch},
};

TEST_F(InstallCommandTest, EachOutcomeIsOneLineOfOutputWithStatus0) {
  WriteSettings();
  for (const HostGameCase& c : HostGameCases) {
    SCOPED_TRACE(c.name);
    // Both files are removed before every case, so a file left by the previous case cannot pass
    // for one this case expects.
    for (const char* file : {"LORD/3RDPARTY.DAT", "LORD/FLUSHKO.BAT"}) std::filesystem::remove(drive.Path(file));
    if (c.listBefore) drive.WriteFile("LORD/3RDPARTY.DAT", *c.listBefore);
    if (c.batchBefore) drive.WriteFile("LORD/FLUSHKO.BAT", *c.batchBefore);
    const CommandResult result = Run({std::string(c.command)});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    // Comparing optionals tells a missing file from an empty one; uninstall, for instance, must
    // leave no FLUSHKO.BAT at all.
    EXPECT_EQ(FileIfThere("LORD/3RDPARTY.DAT"), c.listAfter);
    EXPECT_EQ(FileIfThere("LORD/FLUSHKO.BAT"), c.batchAfter);
  }
}

// FLUSHKO.CFG as the refusal finds it, and the one message line; nothing is written.
struct SetupCase {
  std::optional<std::string> settings;
  int status;
  std::string_view err;
};

TEST_F(InstallCommandTest, InstallWithoutAFinishedSetupWritesNothing) {
  // A missing FLUSHKO.CFG gives status 2, while a file that exists but has an empty or unusable
  // second line gives status 1.
  const SetupCase cases[] = {
      {std::nullopt, 2, "flushcfg: FLUSHKO.CFG: not found (error 2): run in the add-on's directory or give -C DIR\n"},
      {"C:\\LORD\\\r\n\r\n5\r\n6\r\n3", 1,
       "flushcfg: FLUSHKO.CFG: no path to the add-on; run the setup first; nothing written\n"},
      {"C:\\LORD\\\r\nC:\\FLUSH&KO\\\r\n5\r\n6\r\n3", 1,
       "flushcfg: FLUSHKO.CFG: line 2 (path to the add-on): C:\\FLUSH&KO\\: a character that FLUSHKO.BAT cannot "
       "hold\nflushcfg: FLUSHKO.CFG: fix the path in the setup; nothing written\n"},
  };
  // The list is written once, before the loop, so it is part of each snapshot and must survive
  // every refusal unchanged.
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.err);
    std::filesystem::remove(drive.Path("FLUSHKO/FLUSHKO.CFG"));
    if (c.settings) drive.WriteFile("FLUSHKO/FLUSHKO.CFG", *c.settings);
    // The whole drive is snapshotted, so a write to any file, not only the two install targets,
    // fails the case.
    const auto before = DriveContents();
    const CommandResult result = Run({"install"});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(DriveContents(), before);
  }
}

TEST_F(InstallCommandTest, AFailedFileOperationIsNoSuccess) {
  WriteSettings();
  // Both commands must fail on the list path with status 5 and a message on standard error.
  drive.MakeDirectory("LORD/3RDPARTY.DAT");  // a directory where the list should be
  for (const char* command : {"install", "uninstall"}) {
    const CommandResult result = Run({command});
    EXPECT_EQ(result.status, 5) << command;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "flushcfg: C:\\LORD\\3RDPARTY.DAT or C:\\LORD\\FLUSHKO.BAT: a directory, not a file (error 5; Is a "
              "directory)\n");
  }
  // A failed install must not leave a batch file behind without the list entry that goes with it.
  EXPECT_FALSE(drive.Exists("LORD/FLUSHKO.BAT"));
}

}  // namespace
