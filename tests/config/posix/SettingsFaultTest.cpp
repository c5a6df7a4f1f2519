// FLUSHKO.CFG saved under injected faults: the fault shim is a Unix preload.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "config/Settings.h"
#include "support/Fixtures.h"

using SettingsFile = ProgramTest;

// A save that fails or is killed at any of its file operations leaves the old FLUSHKO.CFG
// or the new one, never a part of either.
namespace {
const std::string OldSettings = "C:\\OLD\\\r\nC:\\OLD\\FL\\\r\n1\r\n2\r\n3\r\n";
const std::string NewSettings = "C:\\LORD\\\r\nD:\\GAMES\\FLUSHKO\\\r\n5\r\n6\r\n3";
}  // namespace

TEST(SettingsFileChild, SaveInTheGivenDirectory) {
  SKIP_UNLESS_CHILD();
  const char* directory = std::getenv("FLUSHCFG_TEST_DIRECTORY");
  ASSERT_NE(directory, nullptr);
  setenv("FLUSHKO_DRIVES", (std::string("C=") + directory).c_str(), 1);
  ASSERT_EQ(chdir(directory), 0);
  Settings = {"C:\\LORD\\", "D:\\GAMES\\FLUSHKO\\", 5, 6, 3};
  SaveSettings();
}

#ifdef FLUSHCFG_FAILSHIM
TEST_F(SettingsFile, AFailedSaveLeavesTheOldFile) {
  for (const char* action : {"fail", "kill"}) {
    int faultsHit = 0;
    for (int nth = 1; nth < 40; ++nth) {
      SCOPED_TRACE(std::string(action) + " at file operation " + std::to_string(nth));
      drive.WriteFile("FLUSHKO.CFG", OldSettings);
      const int status =
          RunTestInChild("SettingsFileChild.SaveInTheGivenDirectory",
                         {"LD_PRELOAD=" FLUSHCFG_FAILSHIM, "FAULT_OPS=all", "FAULT_PATH=" + drive.Root().string(),
                          "FAULT_NTH=" + std::to_string(nth), std::string("FAULT_ACTION=") + action,
                          "FAULT_ERRNO=ENOSPC", "FLUSHCFG_TEST_DIRECTORY=" + drive.Root().string()});
      const std::string bytes = drive.ReadFile("FLUSHKO.CFG");
      if (status == 0) {
        EXPECT_EQ(bytes, NewSettings);
        break;
      }
      ++faultsHit;
      EXPECT_TRUE(bytes == OldSettings || bytes == NewSettings) << "a half-written file: " << bytes;
    }
    EXPECT_GE(faultsHit, 3) << "the save passed too few file operations to test";
  }
}
#endif
