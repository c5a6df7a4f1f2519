// DOS names on the host file system.
#include "dos/DosNames.h"

#include <cstdlib>
#include <filesystem>

#include "dos/ProgramStop.h"
#include "support/Fixtures.h"

class DosNames : public ::testing::Test {
 protected:
  TempDrive drive;
};

TEST_F(DosNames, TheDriveTableMapsLetters) {
  drive.MakeDirectory("d-drive/GAMES");
  setenv("FLUSHKO_DRIVES", ("C=" + drive.Root().string() + ";d=" + drive.Path("d-drive").string() + "/").c_str(), 1);
  EXPECT_EQ(HostPath("D:\\GAMES"), drive.Path("d-drive/GAMES").string());
  EXPECT_EQ(HostPath("C:\\X.DAT"), drive.Path("X.DAT").string());
  EXPECT_EQ(RuntimeErrorCode([] { HostPath("E:\\X.DAT"); }), ErrorPathNotFound);
  EXPECT_FALSE(FileExists("E:\\X.DAT"));
}

TEST_F(DosNames, TheDefaultTableMapsCToTheRoot) {
  unsetenv("FLUSHKO_DRIVES");
  EXPECT_EQ(HostPath("C:\\TMP"), "/tmp");
  EXPECT_EQ(DriveRoot('c'), "/");
}

TEST_F(DosNames, PiecesMatchWithoutRegardToCase) {
  drive.WriteFile("lord/3rdparty.dat", "x");
  EXPECT_EQ(HostPath("C:\\LORD\\3RDPARTY.DAT"), drive.Path("lord/3rdparty.dat").string());
  EXPECT_TRUE(FileExists("c:\\Lord\\3RDparty.DAT"));
  // A new file keeps the program's spelling, inside the directory as it exists.
  EXPECT_EQ(HostPath("C:\\LORD\\FLUSHKO.BAT"), drive.Path("lord/FLUSHKO.BAT").string());
  EXPECT_EQ(RuntimeErrorCode([] { HostPath("C:\\NOWHERE\\FLUSHKO.BAT"); }), ErrorPathNotFound);
}

TEST_F(DosNames, ExactSpellingWinsOverOtherCases) {
  drive.WriteFile("A.DAT", "upper");
  drive.WriteFile("a.dat", "lower");
  EXPECT_EQ(HostPath("a.dat"), drive.Path("a.dat").string());
  EXPECT_EQ(HostPath("A.DAT"), drive.Path("A.DAT").string());
  EXPECT_EQ(HostPath("A.dat"), drive.Path("A.DAT").string()) << "else the first in sorted order";
}

TEST_F(DosNames, RelativeNamesStartInTheCurrentDirectory) {
  drive.ChangeTo("DOORS/FLUSHKO");
  drive.WriteFile("DOORS/LORD/GAME.DAT", "x");
  EXPECT_EQ(HostPath("BENEMY.DAT"), drive.Path("DOORS/FLUSHKO/BENEMY.DAT").string());
  EXPECT_EQ(HostPath("..\\LORD\\GAME.DAT"), drive.Path("DOORS/LORD/GAME.DAT").string());
  EXPECT_EQ(HostPath("\\X"), drive.Path("X").string());
  EXPECT_EQ(HostPath("..\\..\\..\\..\\X"), drive.Path("X").string()) << ".. stops at the drive's root";
}

// A cut name would lead to another file (3RDPARTY.DAT written as 3RDPA): a name over the
// limit is a path that DOS does not find, and no file exists under it.
TEST_F(DosNames, NamesOverSeventyNineCharactersAreAPathNotFound) {
  const std::string longest = "C:\\" + std::string(76, 'A');
  EXPECT_EQ(HostPath(longest), drive.Path(std::string(76, 'A')).string());
  drive.WriteFile(std::string(76, 'A'), "a file at the cut name");
  for (const std::string& name : {longest + "B", longest + "BCD", "C:\\" + std::string(200, 'A')}) {
    SCOPED_TRACE(name.size());
    EXPECT_EQ(RuntimeErrorCode([&] { HostPath(name); }), ErrorPathNotFound);
    EXPECT_FALSE(FileExists(name));
  }
}

// A stored path is read as if it ended in its backslash when a file's name is formed.
TEST(FileInDirectory, AddsTheMissingBackslashOnly) {
  const struct {
    const char* directory;
    const char* name;
  } cases[] = {
      {"C:\\LORD", "C:\\LORD\\3RDPARTY.DAT"},
      {"C:\\LORD\\", "C:\\LORD\\3RDPARTY.DAT"},
      {"C:\\", "C:\\3RDPARTY.DAT"},
      {"LORD", "LORD\\3RDPARTY.DAT"},
      {"", "3RDPARTY.DAT"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileInDirectory(c.directory, "3RDPARTY.DAT"), c.name) << c.directory;
}

TEST_F(DosNames, FileExistsCountsDirectoriesAndWildcards) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", "x");
  EXPECT_TRUE(FileExists("C:\\FLUSHKO"));
  EXPECT_TRUE(FileExists("C:\\FLUSHKO\\"));
  EXPECT_TRUE(FileExists("C:\\FLUSHKO\\*.DAT"));
  EXPECT_TRUE(FileExists("C:\\FLUSHKO\\FPLYR?.dat"));
  EXPECT_FALSE(FileExists("C:\\FLUSHKO\\*.CFG"));
  EXPECT_FALSE(FileExists("C:\\FLUSHKO\\NONE.DAT"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(DosNames, CurrentDirectoryIsTheDosNameInUpperCase) {
  EXPECT_EQ(CurrentDirectory(), "C:\\");
  drive.ChangeTo("doors/lord");
  EXPECT_EQ(CurrentDirectory(), "C:\\DOORS\\LORD");
  // The longest mount that holds the directory names it.
  setenv("FLUSHKO_DRIVES", ("C=" + drive.Root().string() + ";D=" + drive.Path("doors").string()).c_str(), 1);
  EXPECT_EQ(CurrentDirectory(), "D:\\LORD");
}

TEST_F(DosNames, EraseAndRenameFollowDos) {
  drive.WriteFile("A.DAT", "a");
  drive.WriteFile("B.DAT", "b");
  EXPECT_EQ(RuntimeErrorCode([] { RenameFile("A.DAT", "B.DAT"); }), ErrorAccessDenied) << "never over a file";
  RenameFile("a.dat", "C.DAT");
  EXPECT_EQ(drive.ReadFile("C.DAT"), "a");
  EraseFile("c.dat");
  EXPECT_FALSE(drive.Exists("C.DAT"));
  EXPECT_EQ(RuntimeErrorCode([] { EraseFile("C.DAT"); }), ErrorFileNotFound);
  EXPECT_EQ(RuntimeErrorCode([] { EraseFile("NODIR\\C.DAT"); }), ErrorPathNotFound);
}

// The player file's last delete erases the file; a sysop's link to data kept elsewhere stays,
// so that the file the game makes anew lands where the link leads.
TEST_F(DosNames, EraseThroughASymbolicLinkErasesItsTargetAndKeepsTheLink) {
  drive.MakeDirectory("DATA");
  drive.WriteFile("DATA/PLAYERS.DAT", "p");
  std::filesystem::create_symlink("DATA/PLAYERS.DAT", drive.Path("FPLYRS.DAT"));
  EraseFile("FPLYRS.DAT");
  EXPECT_FALSE(drive.Exists("DATA/PLAYERS.DAT"));
  EXPECT_TRUE(std::filesystem::is_symlink(drive.Path("FPLYRS.DAT")));
  EXPECT_FALSE(FileExists("FPLYRS.DAT"));
  EXPECT_EQ(RuntimeErrorCode([] { EraseFile("FPLYRS.DAT"); }), ErrorFileNotFound);
}

// FLUSHKO_DRIVES as the operator may write it: a malformed entry refuses the start with
// status 1 and names the entry, rather than leaving C: quietly at /.
TEST_F(DosNames, AMalformedDriveEntryRefusesTheStart) {
  const std::string root = drive.Root().string();
  struct Case {
    std::string table;
    std::string badEntry;  // "" when the table is good
  };
  const Case cases[] = {
      {"C=" + root, ""},
      {"c=" + root + "/", ""},
      {"C=" + root + ";D=/no/such/directory", ""},  // a missing directory is found missing when used
      {"C=" + root + ";", ""},                      // a trailing ";" names no drive
      {"", ""},                                     // set but empty: the default table
      {"C=~/bbs", "C=~/bbs"},
      {"C=relative/dir", "C=relative/dir"},
      {"CC=/x", "CC=/x"},
      {"C" + root, "C" + root},
      {"C=", "C="},
      {"1=/x", "1=/x"},
      {" C=/x", " C=/x"},
      {"C=" + root + ";D:/x", "D:/x"},
      {"C=" + root + ";c=/tmp", "c=/tmp"},  // one letter, two directories
  };
  for (const Case& c : cases) {
    setenv("FLUSHKO_DRIVES", c.table.c_str(), 1);
    StartRefusal refusal = CheckDriveTable();
    if (c.badEntry.empty()) {
      EXPECT_EQ(refusal.exitStatus, 0) << c.table << ": " << refusal.message;
    } else {
      EXPECT_EQ(refusal.exitStatus, 1) << c.table;
      EXPECT_NE(refusal.message.find("FLUSHKO_DRIVES entry \"" + c.badEntry + "\""), std::string::npos)
          << refusal.message;
      EXPECT_EQ(refusal.message.find('\n'), std::string::npos) << "one line: " << refusal.message;
    }
  }
}

TEST_F(DosNames, ADriveWhoseDirectoryIsMissingIsPathNotFound) {
  setenv("FLUSHKO_DRIVES", ("C=" + drive.Root().string() + ";D=/no/such/directory").c_str(), 1);
  EXPECT_EQ(RuntimeErrorCode([] { HostPath("D:\\FLUSHKO.CFG"); }), ErrorPathNotFound);
  EXPECT_FALSE(FileExists("D:\\"));
}

// Outside every drive the program would read and write FLUSHKO.CFG and BENEMY.DAT in the
// root of C: instead of where the operator stands: status 3, naming the directory and drives.
TEST_F(DosNames, AWorkingDirectoryOutsideEveryDriveRefusesTheStart) {
  drive.MakeDirectory("bbs");
  drive.ChangeTo("elsewhere");
  std::string table = "C=" + drive.Path("bbs").string() + ";D=" + drive.Path("games").string();
  setenv("FLUSHKO_DRIVES", table.c_str(), 1);
  StartRefusal refusal = CheckDriveTable();
  EXPECT_EQ(refusal.exitStatus, 3);
  EXPECT_NE(refusal.message.find(drive.Path("elsewhere").string() + " "), std::string::npos) << refusal.message;
  EXPECT_NE(refusal.message.find(table), std::string::npos) << refusal.message;

  // A drive's root itself, and any depth below it, is on the drive.
  drive.ChangeTo("bbs");
  EXPECT_EQ(CheckDriveTable().exitStatus, 0);
  drive.ChangeTo("games/lord");
  EXPECT_EQ(CheckDriveTable().exitStatus, 0);
  EXPECT_EQ(CurrentDirectory(), "D:\\LORD");

  // A name that merely starts like the root is not below it.
  drive.ChangeTo("bbs2");
  EXPECT_EQ(CheckDriveTable().exitStatus, 3);
}

// getcwd reports the real directory; a drive mounted through a symbolic link still holds it.
TEST_F(DosNames, ADriveThroughASymbolicLinkHoldsTheWorkingDirectory) {
  drive.MakeDirectory("real/FLUSHKO");
  std::filesystem::create_directory_symlink(drive.Path("real"), drive.Path("link"));
  setenv("FLUSHKO_DRIVES", ("C=" + drive.Path("link").string()).c_str(), 1);
  drive.ChangeTo("link/FLUSHKO");
  EXPECT_EQ(CheckDriveTable().exitStatus, 0) << CheckDriveTable().message;
  EXPECT_EQ(CurrentDirectory(), "C:\\FLUSHKO");
  drive.WriteFile("real/FLUSHKO/FLUSHKO.CFG", "x");
  EXPECT_TRUE(FileExists("FLUSHKO.CFG"));
}

TEST_F(DosNames, AWorkingDirectoryThatIsGoneRefusesTheStart) {
  drive.ChangeTo("gone");
  std::filesystem::remove(drive.Path("gone"));
  StartRefusal refusal = CheckDriveTable();
  EXPECT_EQ(refusal.exitStatus, 3);
  EXPECT_NE(refusal.message.find("working directory"), std::string::npos) << refusal.message;
}
