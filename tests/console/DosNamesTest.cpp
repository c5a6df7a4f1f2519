// DOS names on the host file system.
#include "console/DosNames.h"

#include <cstdlib>

#include "console/ProgramStop.h"
#include "support/Fixtures.h"

// Each test gets a fresh temporary drive, and the tests below rely on drive C naming its root and
// on the current directory starting there.
class DosNames : public ::testing::Test {
 protected:
  TempDrive drive;
};

TEST_F(DosNames, TheDriveTableMapsLetters) {
  drive.MakeDirectory("d-drive/GAMES");
  // Entries are letter=path pairs joined by ';'. A lower-case letter and a trailing slash on the
  // path are both accepted.
  setenv("FLUSHKO_DRIVES", ("C=" + drive.Root().string() + ";d=" + drive.Path("d-drive").string() + "/").c_str(), 1);
  EXPECT_EQ(HostPath("D:\\GAMES"), drive.Path("d-drive/GAMES").string());
  EXPECT_EQ(HostPath("C:\\X.DAT"), drive.Path("X.DAT").string());
  // An unmapped drive letter makes HostPath raise path-not-found, while FileExists answers false
  // instead of raising the error.
  EXPECT_EQ(RuntimeErrorCode([] { HostPath("E:\\X.DAT"); }), ErrorPathNotFound);
  EXPECT_FALSE(FileExists("E:\\X.DAT"));
}

// With no table, C is mapped to the host root, and "TMP" finds the existing "/tmp" through the
// case-blind lookup.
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
  // Only the last piece may be new; a missing directory in between raises path-not-found.
  EXPECT_EQ(RuntimeErrorCode([] { HostPath("C:\\NOWHERE\\FLUSHKO.BAT"); }), ErrorPathNotFound);
}

// With both spellings present an exact match is taken. "A.dat" matches neither exactly, so the
// first match in sorted byte order is used, and upper-case "A.DAT" sorts before "a.dat".
TEST_F(DosNames, ExactSpellingWinsOverOtherCases) {
  drive.WriteFile("A.DAT", "upper");
  drive.WriteFile("a.dat", "lower");
  EXPECT_EQ(HostPath("a.dat"), drive.Path("a.dat").string());
  EXPECT_EQ(HostPath("A.DAT"), drive.Path("A.DAT").string());
  EXPECT_EQ(HostPath("A.dat"), drive.Path("A.DAT").string()) << "else the first in sorted order";
}

// Names without a drive start in the current directory, and a leading backslash starts at the
// drive root. Extra ".." pieces stay at the root instead of leaving the drive.
TEST_F(DosNames, RelativeNamesStartInTheCurrentDirectory) {
  drive.ChangeTo("DOORS/FLUSHKO");
  drive.WriteFile("DOORS/LORD/GAME.DAT", "x");
  EXPECT_EQ(HostPath("BENEMY.DAT"), drive.Path("DOORS/FLUSHKO/BENEMY.DAT").string());
  EXPECT_EQ(HostPath("..\\LORD\\GAME.DAT"), drive.Path("DOORS/LORD/GAME.DAT").string());
  EXPECT_EQ(HostPath("\\X"), drive.Path("X").string());
  EXPECT_EQ(HostPath("..\\..\\..\\..\\X"), drive.Path("X").string()) << ".. stops at the drive's root";
}

// The name is 3 + 76 + 3 = 82 characters. Cutting it to 79 keeps "C:\" and the 76 A's and drops
// "BCD".
TEST_F(DosNames, NamesAreCutAt79Characters) {
  std::string name = "C:\\" + std::string(76, 'A') + "BCD";
  EXPECT_EQ(HostPath(name), drive.Path(std::string(76, 'A')).string());
}

// Directories, names with or without a trailing backslash, and the wildcards * and ? all count,
// with case ignored. A pattern that matches nothing is false, and so is an empty name.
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

// The host directory is mapped back to a DOS name in upper case. When both C and D hold it, the
// mount with the longer path, D at "doors", names it.
TEST_F(DosNames, CurrentDirectoryIsTheDosNameInUpperCase) {
  EXPECT_EQ(CurrentDirectory(), "C:\\");
  drive.ChangeTo("doors/lord");
  EXPECT_EQ(CurrentDirectory(), "C:\\DOORS\\LORD");
  // The longest mount that holds the directory names it.
  setenv("FLUSHKO_DRIVES", ("C=" + drive.Root().string() + ";D=" + drive.Path("doors").string()).c_str(), 1);
  EXPECT_EQ(CurrentDirectory(), "D:\\LORD");
}

// Rename refuses an existing target with access-denied, and both operations find names whatever
// their case. Erasing a missing file gives file-not-found, and a missing directory gives
// path-not-found.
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
