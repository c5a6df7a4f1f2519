// FLUSHKO.BAT and the drive split of its paths.
#include "config/Settings.h"
#include "hostgame/StartBatch.h"
#include "support/Fixtures.h"

struct SplitCase {
  std::string path;
  std::string drive;
  std::string directory;
};

TEST(SplitDrive, DrivePartAndDirectoryPart) {
  const SplitCase cases[] = {
      {"C:\\DOORS\\LORD\\", "C:", "DOORS\\LORD"},
      {"C:\\LORD\\", "C:", "LORD"},
      {"C:\\", "C:", ""},
      {"\\LORD\\", "", "LORD"},
      {"LORD\\", "", "LORD"},
      {"C:\\ABCDEFGH\\", "C:", "ABCDEFGH"},
      {"D:\\GAMES\\FLUSHKO\\", "D:", "GAMES\\FLUSHKO"},
      {"C:\\LORD", "C:", "LORD"},
      {"", "", ""},
      {"C:", "C:", ""},
      {"\\", "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    const DriveSplit split = SplitDrive(c.path);
    EXPECT_EQ(split.drive, c.drive);
    EXPECT_EQ(split.directory, c.directory);
  }
}

struct BatchCase {
  std::string lordPath;
  std::string addonPath;
  std::string bytes;
};

using StartBatch = ProgramTest;

// A drive line is written only when the path has a drive, so the \LORD case goes straight to its
// CD lines. An add-on path of the root alone gives CD\.
TEST_F(StartBatch, BatchFileBytes) {
  const BatchCase cases[] = {
      {"C:\\LORD\\", "D:\\GAMES\\FLUSHKO\\",
       "@ECHO OFF\r\nD:\r\nCD\\GAMES\\FLUSHKO\r\nFLUSHKO.EXE %1\r\nC:\r\nCD\\LORD"},
      {"C:\\LORD\\", "C:\\LORD\\FLUSHKO\\", "@ECHO OFF\r\nC:\r\nCD\\LORD\\FLUSHKO\r\nFLUSHKO.EXE %1\r\nC:\r\nCD\\LORD"},
      {"\\LORD\\", "\\LORD\\FLUSHKO\\", "@ECHO OFF\r\nCD\\LORD\\FLUSHKO\r\nFLUSHKO.EXE %1\r\nCD\\LORD"},
      {"C:\\LORD\\", "C:\\", "@ECHO OFF\r\nC:\r\nCD\\\r\nFLUSHKO.EXE %1\r\nC:\r\nCD\\LORD"},
  };
  drive.MakeDirectory("LORD");
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.lordPath + " " + c.addonPath);
    Settings.LordPath = c.lordPath;
    Settings.AddonPath = c.addonPath;
    // Each case overwrites the previous file, so the read shows this case's bytes.
    WriteStartBatch();
    EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), c.bytes);
  }
}
