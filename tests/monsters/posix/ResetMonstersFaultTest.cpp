// A reset that fails or is killed at each of its file operations leaves the old file whole:
// the fault shim is a Unix preload.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "dos/ProgramStop.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/ResetMonsters.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Records.h"

namespace {

// Runs in a child under the fault shim, in the parent's current directory. Exit 0 when the
// reset went through, 50 on the runtime-error stop.
TEST(ResetMonstersChild, ResetWithYes) {
  SKIP_UNLESS_CHILD();
  HeadlessConsole console;
  Keys(console, "Y ");
  try {
    ResetMonsterData();
  } catch (const RuntimeError&) {
    std::_Exit(50);
  }
}

class ResetMonstersFaults : public ProgramTest {
 protected:
  void Sweep(const std::string& action) {
#ifndef FLUSHCFG_FAILSHIM
    GTEST_SKIP() << "no fault shim in this build";
#else
    const std::string old = NumberedMonsterFile(40);
    const std::string fresh = DefaultMonsterFileContents();
    int nth = 1;
    for (; nth < 60; ++nth) {
      SCOPED_TRACE(action + " at operation " + std::to_string(nth));
      for (const auto& entry : std::filesystem::directory_iterator(drive.Root())) std::filesystem::remove(entry.path());
      drive.WriteFile("BENEMY.DAT", old);
      const int status = RunTestInChild(
          "ResetMonstersChild.ResetWithYes",
          {std::string("LD_PRELOAD=") + FLUSHCFG_FAILSHIM, "FAULT_OPS=all", "FAULT_PATH=" + drive.Root().string(),
           "FAULT_NTH=" + std::to_string(nth), "FAULT_ACTION=" + action, "FAULT_ERRNO=ENOSPC"});
      const std::string now = drive.ReadFile("BENEMY.DAT");
      EXPECT_TRUE(now == old || now == fresh) << "a half-written BENEMY.DAT of " << now.size() << " bytes";
      if (status == 0) {
        EXPECT_EQ(now, fresh);
        break;
      }
      EXPECT_EQ(status, action == "kill" ? 128 + SIGKILL : 50);
      if (action != "kill") {
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(drive.Root()), std::filesystem::directory_iterator()), 1)
            << "a temporary file was left behind";
      }
    }
    EXPECT_GT(nth, 3) << "the sweep met too few file operations";
    EXPECT_LT(nth, 60);
#endif
  }
};

TEST_F(ResetMonstersFaults, AFailureAtAnyStepLeavesTheOldFile) { Sweep("fail"); }
TEST_F(ResetMonstersFaults, AKillAtAnyStepLeavesOldOrNewFile) { Sweep("kill"); }

}  // namespace
