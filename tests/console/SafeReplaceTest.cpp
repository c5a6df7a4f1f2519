// Whole-file rewrites leave the old file or the new one, never a partial one.
#include "console/SafeReplace.h"

#include <sys/stat.h>

#include <filesystem>

#include "console/ProgramStop.h"
#include "support/Fixtures.h"

class SafeReplace : public ::testing::Test {
 protected:
  TempDrive drive;
};

TEST_F(SafeReplace, ReplacesContentsAndKeepsPermissions) {
  drive.WriteFile("DATA.DAT", "old");
  chmod(drive.Path("DATA.DAT").c_str(), 0640);
  // The lowercase name still reaches DATA.DAT, as the read below shows, so the name given is
  // matched without regard to case.
  ReplaceFileSafely("data.dat", "new contents");
  EXPECT_EQ(drive.ReadFile("DATA.DAT"), "new contents");
  struct stat info;
  stat(drive.Path("DATA.DAT").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Exactly one entry in the drive's root means whatever temporary file the rewrite used was
  // renamed over the target or removed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.Root()), {}), 1) << "no temporary file is left";
}

TEST_F(SafeReplace, ANamedTemporaryFileIsEmptiedFirstAndRenamedOver) {
  drive.WriteFile("FPLYRS.DAT", "old");
  // The leftover is longer than "new", so if it were renamed over without being emptied first, its
  // tail would survive behind the new contents.
  drive.WriteFile("FPLYRS2.DAT", "leftover from an interrupted run, long");
  ReplaceFileSafely("FPLYRS.DAT", "new", "FPLYRS2.DAT");
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), "new");
  EXPECT_FALSE(drive.Exists("FPLYRS2.DAT"));
}

#ifdef FLUSHCFG_FAILSHIM
// The operation that the sweep below fails at each of its I/O points in turn.
TEST(SafeReplaceChild, ReplaceDataFile) {
  // The body runs only in the child process that the sweep below starts.
  SKIP_UNLESS_CHILD();
  ReplaceFileSafely("DATA.DAT", std::string(100000, 'n'));
}

TEST_F(SafeReplace, AFailureAtAnyStepLeavesTheOldFileWhole) {
  const std::string oldContents(50000, 'o'), newContents(100000, 'n');
  const std::string self = "SafeReplaceChild.ReplaceDataFile";
  // The shim learns through the environment which I/O point on DATA.DAT to hit and how, so each of
  // the three actions is tried at each of twelve points.
  for (const char* action : {"fail", "kill", "short"}) {
    for (int nth = 1; nth <= 12; ++nth) {
      SCOPED_TRACE(std::string(action) + " at I/O point " + std::to_string(nth));
      // The old contents are written again before every run, since a run that gets through leaves
      // the new ones.
      drive.WriteFile("DATA.DAT", oldContents);
      RunTestInChild(self, {std::string("LD_PRELOAD=") + FLUSHCFG_FAILSHIM, "FAULT_OPS=all",
                            "FAULT_PATH=DATA.DAT", "FAULT_NTH=" + std::to_string(nth),
                            std::string("FAULT_ACTION=") + action, "FAULT_ERRNO=ENOSPC"});
      std::string now = drive.ReadFile("DATA.DAT");
      // Only the whole old file or the whole new one passes; any other size means a partial file
      // was left.
      EXPECT_TRUE(now == oldContents || now == newContents) << "size " << now.size();
    }
  }
}
#endif
