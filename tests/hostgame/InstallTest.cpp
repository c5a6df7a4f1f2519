// Install and uninstall: the add-on list, the batch file, and the messages over the main menu.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "console/Console.h"
#include "console/MarkerMenu.h"
#include "console/ScreenSave.h"
#include "dos/WriteLock.h"
#include "hostgame/Install.h"
#include "hostgame/InstallFiles.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"

namespace {

using Cells = std::array<uint8_t, ScreenBytes>;

// A foreign entry that must stay ahead of ours: each entry is two CR LF lines, a batch command
// line and then a menu text line.
const std::string OtherAddon = "C:\\LORD\\OTHER.BAT *\r\n`2Visit the other place\r\n";
// The exact two lines the install appends to 3RDPARTY.DAT and the uninstall takes out again.
const std::string Entry = "C:\\LORD\\FLUSHKO.BAT *\r\n`2Relieve yourself at the `0Flushko...\r\n";
// FLUSHKO.BAT for the fixture's paths: go to the add-on's drive and directory, run it with the
// first argument, then go back to the game directory. There is no line end after the last line.
const std::string Batch = "@ECHO OFF\r\nC:\r\nCD\\LORD\\FLUSHKO\r\nFLUSHKO.EXE %1\r\nC:\r\nCD\\LORD";

class Install : public ProgramTest {
 protected:
  Install() {
    // Both paths are present in this file; a missing FLUSHKO.CFG is what the install treats as
    // setup not done.
    drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\LORD\\FLUSHKO\\\r\n5\r\n6\r\n3");
    drive.MakeDirectory("LORD");
    Settings.LordPath = "C:\\LORD\\";
    Settings.AddonPath = "C:\\LORD\\FLUSHKO\\";
    // The menu and its marker are drawn so Run can compare the whole screen before and after each
    // call.
    MarkerRow = 10;
    DrawMainMenu();
    DrawSelectionMarker();
  }
  // Copies every screen byte, so equality means nothing drawn was left behind.
  Cells Snapshot() const {
    Cells cells{};
    ReadScreenCells(cells.data());
    return cells;
  }
  // Runs one function to its end with these keys; the main menu must be back as it was.
  void Run(void (*function)(), const std::string& keys) {
    // Taken before the keys are queued, so anything the call leaves on screen shows up in the
    // comparison.
    const Cells before = Snapshot();
    Keys(console, keys);
    function();
    // Every scripted key must be used: a key left over means the function returned before the
    // prompt the test expected.
    EXPECT_EQ(console.KeysLeft(), 0u);
    EXPECT_EQ(Snapshot(), before) << "the main menu is restored";
  }
  // Runs one function up to its <MORE>, to see the message.
  void RunToMore(void (*function)(), const std::string& keys = "") {
    Keys(console, keys);
    // The function throws OutOfKeys when it waits for a key the script did not give, here at
    // <MORE>, so the message is still on screen for the checks that follow.
    EXPECT_THROW(function(), OutOfKeys);
  }
  std::string List() const { return drive.ReadFile("LORD/3RDPARTY.DAT"); }
  bool BatchExists() const { return drive.Exists("LORD/FLUSHKO.BAT"); }
};

}  // namespace

// With a list present, the entry goes after the existing lines, and the batch file is written in
// the same call before the <MORE>.
TEST_F(Install, AddsTheEntryAtTheEndAndWritesTheBatchFile) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  RunToMore(InstallAddon);
  EXPECT_EQ(console.RowTrimmed(19), "  Done!");
  EXPECT_EQ(ColorRows(CurrentScreen(), 19, 19), "  %%%%%");
  EXPECT_EQ(console.RowTrimmed(21), "<MORE>");
  EXPECT_EQ(List(), OtherAddon + Entry);
  // The batch file is compared byte for byte, including the missing line end after its last line.
  EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), Batch);
}

TEST_F(Install, DoneMessageGivesTheMenuBack) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  Run(InstallAddon, " ");
  EXPECT_EQ(List(), OtherAddon + Entry);
}

// The second run must find the entry rather than append another one; the list must equal a single
// copy.
TEST_F(Install, SecondInstallFindsTheEntry) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  Run(InstallAddon, " ");
  RunToMore(InstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  The Flushko is already installed!");
  EXPECT_EQ(console.RowTrimmed(24), "<MORE>");
  EXPECT_EQ(List(), OtherAddon + Entry) << "one entry only";
}

// Uninstall must give back the list byte for byte, with both foreign entries, and must remove
// FLUSHKO.BAT.
TEST_F(Install, InstallThenUninstallGivesBackTheListExactly) {
  const std::string list = OtherAddon + "C:\\LORD\\THIRD.BAT *\r\n`2A third one\r\n";
  drive.WriteFile("LORD/3RDPARTY.DAT", list);
  Run(InstallAddon, " ");
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), list);
  EXPECT_FALSE(BatchExists());
}

TEST_F(Install, UninstallShowsItsMessage) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon + Entry);
  drive.WriteFile("LORD/FLUSHKO.BAT", Batch);
  RunToMore(UninstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  Uninstalled! (don't know why tho...)");
  EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22), "  %%%%%%%%%%%% 222222 2222 222 2222222");
  EXPECT_EQ(List(), OtherAddon);
  EXPECT_FALSE(BatchExists());
}

// The leading x is taken without answering, since the echo still shows Yes!; only the key after it
// decides. Enter and y in either case all accept.
TEST_F(Install, MissingListCreatedOnYesOrEnter) {
  for (const char* answer : {"{Enter}", "y", "Y"}) {
    SCOPED_TRACE(answer);
    // Writing the file and then removing it makes sure the list is absent, whatever the previous
    // pass left.
    drive.WriteFile("LORD/3RDPARTY.DAT", "");
    std::filesystem::remove(drive.Path("LORD/3RDPARTY.DAT"));
    RunToMore(InstallAddon, std::string("x") + answer);
    // The dialogue runs past row 25: the screen has scrolled up three rows.
    EXPECT_EQ(console.RowTrimmed(19), "  3RDPARTY.DAT file not found.");
    EXPECT_EQ(ColorRows(CurrentScreen(), 19, 19), "  000000000000 0000 000 000000");
    EXPECT_EQ(console.RowTrimmed(21), "  Would you like to create it ([Y]/N)? : Yes!");
    EXPECT_EQ(ColorRows(CurrentScreen(), 21, 21),
              "  22222 222 2222 22 222222 22 22222222 2 0000");  // the echo light green
    EXPECT_EQ(console.RowTrimmed(23), "  File created, and the Flushko has been installed!");
    EXPECT_EQ(ColorRows(CurrentScreen(), 23, 23), "  %%%% %%%%%%%% %%% %%% %%%%%%% %%% %%%% %%%%%%%%%%");
    EXPECT_EQ(console.RowTrimmed(25), "<MORE>");
    // The created list holds only our entry, with nothing before it.
    EXPECT_EQ(List(), Entry);
    EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), Batch);
  }
}

TEST_F(Install, MissingListCreatedThenTheMenuComesBack) {
  Run(InstallAddon, "{Enter} ");
  EXPECT_EQ(List(), Entry);
  // The list now exists: uninstall and install again work on it as usual.
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), "");
  Run(InstallAddon, " ");
  EXPECT_EQ(List(), Entry);
}

// Declining with n creates neither the list nor the batch file. A second run, with N and a space
// to dismiss, leaves the drive the same.
TEST_F(Install, MissingListAndNoWritesNothing) {
  RunToMore(InstallAddon, "n");
  EXPECT_EQ(console.RowTrimmed(21), "  Would you like to create it ([Y]/N)? : Nope.");
  EXPECT_EQ(console.RowTrimmed(22), "");
  EXPECT_EQ(console.RowTrimmed(23), "  Well...fine then!");
  EXPECT_EQ(console.RowTrimmed(25), "<MORE>");
  EXPECT_FALSE(drive.Exists("LORD/3RDPARTY.DAT"));
  EXPECT_FALSE(BatchExists());
  Run(InstallAddon, "N ");
  EXPECT_FALSE(drive.Exists("LORD/3RDPARTY.DAT"));
}

// Setup counts as missing in two ways here, and each must leave both files alone: first with no
// FLUSHKO.CFG (shown, then dismissed), then with a settings file whose add-on path is empty and
// AddonPath cleared.
TEST_F(Install, WithoutSetupNothingIsWritten) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  std::filesystem::remove(drive.Path("FLUSHKO.CFG"));
  RunToMore(InstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  You have not run setup!  Please do that now...");
  EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22), "  %%% %%%% %%% %%% %%%%%%  222222 22 2222 222222");
  Run(InstallAddon, " ");
  drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\n\r\n5\r\n6\r\n3");
  Settings.AddonPath.clear();
  Run(InstallAddon, " ");
  EXPECT_EQ(List(), OtherAddon);
  EXPECT_FALSE(BatchExists());
}

// A path from a hand-edited FLUSHKO.CFG that a batch command cannot take is refused.
TEST_F(Install, PathsUnfitForTheBatchFileAreRefused) {
  // Blanks, characters a batch command line treats specially, a quote, a tab, a drive part longer
  // than one letter, and a drive with no backslash after it.
  const char* badPaths[] = {"C:\\LORD\\MY GAME\\", "C:\\A&B\\",  "C:\\A|B\\",  "C:\\A<B\\",  "C:\\A>B\\", "C:\\A^B\\",
                            "C:\\A%1\\",           "C:\\A\"B\\", "C:\\A\tB\\", "LORD:\\X\\", "C:LORD\\"};
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  for (const char* bad : badPaths) {
    SCOPED_TRACE(bad);
    Settings.AddonPath = bad;
    RunToMore(InstallAddon);
    EXPECT_EQ(console.RowTrimmed(22), "  Invalid directory in FLUSHKO.CFG!  Please fix it in setup...");
    EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22), "  %%%%%%% %%%%%%%%% %% %%%%%%%%%%%%  222222 222 22 22 22222222");
    // AddonPath is put back after each pass, so only one path is bad at a time. A bad LordPath is
    // checked last.
    Settings.AddonPath = "C:\\LORD\\FLUSHKO\\";
  }
  Settings.LordPath = "C:\\LORD\\&\\";
  Run(InstallAddon, " ");
  EXPECT_EQ(List(), OtherAddon);
  EXPECT_FALSE(BatchExists());
}

// Before the entry goes on, the list's end is settled. A last line without an end gets CR LF, and
// a lone CR is kept as it is. A lone LF becomes CR LF. Everything from the first \x1A on is
// dropped, and an empty file gets the entry alone. The long cases place the last line and the \x1A
// at several distances from the start, and the result must not depend on them.
TEST_F(Install, LastLineWithoutLineEndGetsOneBeforeTheEntry) {
  struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"C:\\LORD\\OTHER.BAT *\r\n`2Other", "C:\\LORD\\OTHER.BAT *\r\n`2Other\r\n" + Entry},
      {"C:\\LORD\\OTHER.BAT *\r\n`2Other\r", "C:\\LORD\\OTHER.BAT *\r\n`2Other\r" + Entry},
      {"C:\\LORD\\OTHER.BAT *\r\n`2Other\n", "C:\\LORD\\OTHER.BAT *\r\n`2Other\r\n" + Entry},
      {"C:\\LORD\\OTHER.BAT *\r\n`2Other\r\n\x1A", "C:\\LORD\\OTHER.BAT *\r\n`2Other\r\n" + Entry},
      {"C:\\LORD\\OTHER.BAT *\r\n`2Other\x1A\x1A", "C:\\LORD\\OTHER.BAT *\r\n`2Other\r\n" + Entry},
      {"", Entry},
      {std::string(300, 'x'), std::string(300, 'x') + "\r\n" + Entry},
      {std::string(300, 'x') + "\r\n", std::string(300, 'x') + "\r\n" + Entry},
      {std::string(200, 'x') + "\r\n" + std::string(127, 'y') + "\x1A",
       std::string(200, 'x') + "\r\n" + std::string(127, 'y') + "\r\n" + Entry},
      {std::string(200, 'x') + "\r\n" + std::string(128, 'y') + "\x1A",
       std::string(200, 'x') + "\r\n" + std::string(128, 'y') + "\r\n" + Entry},
      {std::string(200, 'x') + "\r\n\x1A" + std::string(127, 'y'), std::string(200, 'x') + "\r\n" + Entry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.substr(0, 40));
    drive.WriteFile("LORD/3RDPARTY.DAT", c.before);
    Run(InstallAddon, " ");
    EXPECT_EQ(List(), c.after);
  }
}

// A list saved by a Unix editor: its lines are read one by one and go back with CR LF.
TEST_F(Install, ListWithUnixLineEndsKeepsTheOtherAddons) {
  const std::string before = "C:\\LORD\\OTHER.BAT *\n`2Visit the other place\n";
  const std::string after = "C:\\LORD\\THIRD.BAT *\n`2A third one\n";
  const std::string lfEntry = "C:\\LORD\\FLUSHKO.BAT *\n`2Relieve yourself at the `0Flushko...\n";
  // Inserts a CR before each LF. The search resumes two past the insert to step over the LF just
  // handled. Example: "a\nb\n" gives LF at 1, becomes "a\r\nb\n", next LF at 4, then "a\r\nb\r\n",
  // and the search from 6 finds none.
  auto crLf = [](std::string text) {
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) text.insert(at, "\r");
    return text;
  };

  drive.WriteFile("LORD/3RDPARTY.DAT", before + lfEntry + after);
  drive.WriteFile("LORD/FLUSHKO.BAT", Batch);
  // Uninstall rewrites the whole list, so the foreign LF lines come back with CR LF.
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), crLf(before + after));
  EXPECT_FALSE(BatchExists());

  drive.WriteFile("LORD/3RDPARTY.DAT", before + after);
  Run(InstallAddon, " ");
  EXPECT_EQ(List(), crLf(before + after) + Entry);
  RunToMore(InstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  The Flushko is already installed!");

  // An entry written with LF endings is still found, and because nothing is written, every LF
  // stays as it was.
  drive.WriteFile("LORD/3RDPARTY.DAT", before + lfEntry + after);
  Run(InstallAddon, " ");
  EXPECT_EQ(List(), before + lfEntry + after) << "an install that finds its entry writes nothing";
}

// An install cut short between the list and FLUSHKO.BAT is completed by the next one; a
// FLUSHKO.BAT that is there, maybe edited by the sysop, is left alone.
TEST_F(Install, AListedEntryWithoutTheBatchFileGetsItWritten) {
  const std::string edited = "@ECHO OFF\r\nREM the sysop's own\r\nCD\\LORD\\FLUSHKO\r\nFLUSHKO.EXE %1 /N1";
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon + Entry);
  // The entry is listed but FLUSHKO.BAT is absent, so only the batch file is written and the list
  // is left as it is.
  RunToMore(InstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  FLUSHKO.BAT was missing!  Wrote a new one, the Flushko is installed now...");
  EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22),
            "  %%%%%%%%%%% %%% %%%%%%%%  22222 2 222 2222 222 2222222 22 222222222 222222");
  EXPECT_EQ(console.RowTrimmed(24), "<MORE>");
  EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), Batch);
  EXPECT_EQ(List(), OtherAddon + Entry);

  RestoreScreen();  // as the <MORE> it stopped at would have
  drive.WriteFile("LORD/FLUSHKO.BAT", edited);
  RunToMore(InstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  The Flushko is already installed!");
  EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), edited);
  EXPECT_EQ(List(), OtherAddon + Entry);
}

// The file work alone, as a front end without the screen calls it: nothing is drawn.
TEST_F(Install, FileWorkGivesItsOutcomeWithoutTheScreen) {
  // Taken before any file call; the last check proves none of them drew on the screen.
  const Cells before = Snapshot();
  EXPECT_EQ(UninstallFiles(), UninstallOutcome::ListMissing);
  // Leave reports a missing list without creating it, while Create makes it with our entry. With
  // the entry listed and the batch file removed, the result is BatchRestored.
  EXPECT_EQ(InstallFiles(MissingList::Leave), InstallOutcome::ListMissing);
  EXPECT_FALSE(drive.Exists("LORD/3RDPARTY.DAT"));
  EXPECT_EQ(InstallFiles(MissingList::Create), InstallOutcome::ListCreated);
  EXPECT_EQ(List(), Entry);
  EXPECT_EQ(InstallFiles(MissingList::Create), InstallOutcome::AlreadyInstalled);
  std::filesystem::remove(drive.Path("LORD/FLUSHKO.BAT"));
  EXPECT_EQ(InstallFiles(MissingList::Leave), InstallOutcome::BatchRestored);
  EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), Batch);
  EXPECT_EQ(UninstallFiles(), UninstallOutcome::Removed);
  EXPECT_EQ(UninstallFiles(), UninstallOutcome::NotInstalled);
  EXPECT_EQ(InstallFiles(MissingList::Leave), InstallOutcome::Installed);
  // Both refusals come after a real install, and the list check below shows neither one touched
  // it.
  Settings.AddonPath = "C:\\MY GAME\\";
  EXPECT_EQ(InstallFiles(MissingList::Leave), InstallOutcome::PathsUnfit);
  Settings.AddonPath.clear();
  EXPECT_EQ(InstallFiles(MissingList::Leave), InstallOutcome::SetupNotDone);
  EXPECT_EQ(List(), Entry);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Install, LongListsAndLongLinesComeThroughWhole) {
  std::string list;
  // 400 entries whose menu lines carry (i % 7) * 60 '=' signs, that is 0, 60, ..., 360, so line
  // lengths vary across the file.
  for (int i = 1; i <= 400; ++i) {
    list += "C:\\GAME" + std::to_string(i) + "\\START.BAT *\r\n";
    list += "`2Add-on number " + std::to_string(i) + " " + std::string(static_cast<size_t>(i % 7) * 60, '=') + "\r\n";
  }
  drive.WriteFile("LORD/3RDPARTY.DAT", list);
  Run(InstallAddon, " ");
  EXPECT_EQ(List(), list + Entry);
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), list);
}

// A line that only contains FLUSHKO in capitals, here FLUSHKO2.BAT, already counts as installed.
// Uninstall then removes that line and the one after it.
TEST_F(Install, AnotherLineWithFlushkoCountsAsTheEntry) {
  const std::string list = "C:\\LORD\\FLUSHKO2.BAT *\r\n`2A look-alike\r\nC:\\X\\Y.BAT *\r\n`2Y\r\n";
  drive.WriteFile("LORD/3RDPARTY.DAT", list);
  drive.WriteFile("LORD/FLUSHKO.BAT", Batch);
  RunToMore(InstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  The Flushko is already installed!");
  EXPECT_EQ(List(), list);
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), "C:\\X\\Y.BAT *\r\n`2Y\r\n");
}

// The last matching line and the line after it go, whatever that line holds.
TEST_F(Install, UninstallTakesTheLastMatchAndTheLineAfterIt) {
  // Two lines match. Only the last one, ours, goes with its menu line; the older match and the B
  // after it stay.
  drive.WriteFile("LORD/3RDPARTY.DAT", "A\r\nC:\\OLD\\FLUSHKO.BAT *\r\nB\r\n" + Entry + "C\r\n");
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), "A\r\nC:\\OLD\\FLUSHKO.BAT *\r\nB\r\nC\r\n");
}

// When the matching line is the file's last line, uninstall removes it alone, there being no line
// after it.
TEST_F(Install, UninstallDropsOnlyALastEntryLine) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon + "C:\\LORD\\FLUSHKO.BAT *");
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), OtherAddon);
}

TEST_F(Install, UninstallWithTheBatchFileAlreadyGone) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon + Entry);
  RunToMore(UninstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  Uninstalled! (don't know why tho...)");
  EXPECT_EQ(List(), OtherAddon);
}

// Without a list, uninstall shows not found and creates nothing.
TEST_F(Install, UninstallNotFoundAndNotInstalled) {
  RunToMore(UninstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  3RDPARTY.DAT file not found.");
  EXPECT_EQ(ColorRows(CurrentScreen(), 22, 22), "  000000000000 0000 000 000000");
  Run(UninstallAddon, " ");
  EXPECT_FALSE(drive.Exists("LORD/3RDPARTY.DAT"));

  // Only our menu line is present, with Flushko in mixed case. That is not a match, so uninstall
  // reports not installed and keeps both the list and FLUSHKO.BAT.
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon + "`2Relieve yourself at the `0Flushko...\r\n");
  drive.WriteFile("LORD/FLUSHKO.BAT", Batch);
  RunToMore(UninstallAddon);
  EXPECT_EQ(console.RowTrimmed(22), "  You haven't even installed the damn thing yet!");
  Run(UninstallAddon, " ");
  EXPECT_EQ(List(), OtherAddon + "`2Relieve yourself at the `0Flushko...\r\n") << "mixed case is not the entry";
  EXPECT_TRUE(BatchExists());
}

// The list is found under its lower-case host name and written back under that same name.
TEST_F(Install, ListFoundWhateverTheHostSpelling) {
  drive.WriteFile("LORD/3rdparty.dat", OtherAddon);
  Run(InstallAddon, " ");
  EXPECT_EQ(drive.ReadFile("LORD/3rdparty.dat"), OtherAddon + Entry);
}

// Only the Flushko's own entry (FLUSHKO.BAT in LORD's directory, in any case) stands for an
// install cut short; a look-alike of another add-on is "already installed", nothing written.
TEST_F(Install, OnlyOurOwnEntryGetsAMissingBatchFileWritten) {
  // Only the last two lines name FLUSHKO.BAT in the directory of LordPath, compared without case.
  // The others match but give AlreadyInstalled and no batch file.
  const struct {
    const char* line;
    InstallOutcome outcome;
  } cases[] = {
      {"C:\\X\\FLUSHKOX.BAT *", InstallOutcome::AlreadyInstalled},
      {"C:\\LORD\\FLUSHKO2.BAT *", InstallOutcome::AlreadyInstalled},
      {"C:\\OTHER\\FLUSHKO.BAT *", InstallOutcome::AlreadyInstalled},
      {"C:\\LORD\\FLUSHKO.BAT *", InstallOutcome::BatchRestored},
      {"c:\\lord\\FLUSHKO.bat *", InstallOutcome::BatchRestored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string list = OtherAddon + c.line + "\r\n`2Some add-on\r\n";
    drive.WriteFile("LORD/3RDPARTY.DAT", list);
    std::filesystem::remove(drive.Path("LORD/FLUSHKO.BAT"));
    EXPECT_EQ(InstallFiles(MissingList::Leave), c.outcome);
    // The batch file exists afterwards exactly in the restore cases.
    EXPECT_EQ(BatchExists(), c.outcome == InstallOutcome::BatchRestored);
    EXPECT_EQ(List(), list);
  }
}

// A batch file that cannot be erased stops the uninstall before the list changes.
TEST_F(Install, UninstallWithAReadOnlyBatchFileChangesNothing) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon + Entry);
  drive.WriteFile("LORD/FLUSHKO.BAT", Batch);
  // Clearing every write bit makes erasing FLUSHKO.BAT fail. UninstallFiles lets this out as a
  // runtime error with ErrorAccessDenied, and both files stay as they were.
  std::filesystem::permissions(
      drive.Path("LORD/FLUSHKO.BAT"),
      std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
      std::filesystem::perm_options::remove);
  EXPECT_EQ(RuntimeErrorCode([] { UninstallFiles(); }), ErrorAccessDenied);
  EXPECT_EQ(List(), OtherAddon + Entry);
  EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), Batch);
}

// A stored path without its trailing backslash names the files in that directory.
TEST_F(Install, APathWithoutItsBackslashNamesFilesInsideIt) {
  Settings.LordPath = "C:\\LORD";
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  EXPECT_EQ(InstallFiles(MissingList::Leave), InstallOutcome::Installed);
  EXPECT_EQ(List(), OtherAddon + Entry);
  EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), Batch);
  EXPECT_EQ(UninstallFiles(), UninstallOutcome::Removed);
  EXPECT_EQ(List(), OtherAddon);
  // Only the list stays in the game directory. The drive root holds nothing beyond the settings
  // file and LORD, so no name was formed by joining the path and a file name without a separator.
  EXPECT_EQ(drive.Entries("LORD"), (std::vector<std::string>{"3RDPARTY.DAT"}));
  EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"FLUSHKO.CFG", "LORD"}));
}

// With LORD's path near the limit the formed names would pass it: a path not found, never a
// file under a cut name.
TEST_F(Install, NamesPastTheLimitAreAPathNotFound) {
  const std::string deep(70, 'D');
  drive.MakeDirectory("LORD/" + deep);
  Settings.LordPath = "C:\\LORD\\" + deep + "\\";
  EXPECT_EQ(RuntimeErrorCode([] { InstallFiles(MissingList::Create); }), ErrorPathNotFound);
  // Nothing was created in the deep directory, not even a file under a shortened name.
  EXPECT_TRUE(drive.Entries("LORD/" + deep).empty());
}
