// Two installs at once, as two cron jobs, in two processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "config/Settings.h"
#include "dos/WriteLock.h"
#include "hostgame/InstallFiles.h"
#include "support/Fixtures.h"
#include "support/RunningGame.h"

namespace {

const std::string OtherAddon = "C:\\LORD\\OTHER.BAT *\r\n`2Visit the other place\r\n";
const std::string Entry = "C:\\LORD\\FLUSHKO.BAT *\r\n`2Relieve yourself at the `0Flushko...\r\n";

class InstallBesideAnother : public ProgramTest {
 protected:
  InstallBesideAnother() {
    drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\LORD\\FLUSHKO\\\r\n5\r\n6\r\n3");
    drive.MakeDirectory("LORD");
    Settings.LordPath = "C:\\LORD\\";
    Settings.AddonPath = "C:\\LORD\\FLUSHKO\\";
  }
  std::string List() const { return drive.ReadFile("LORD/3RDPARTY.DAT"); }
};

// Two installs at once, as two cron jobs: the second waits for the first and finds its
// entry, so the list holds it once.
TEST_F(InstallBesideAnother, ASecondInstallWaitsAndFindsTheFirstOnesEntry) {
  drive.WriteFile("LORD/3RDPARTY.DAT", OtherAddon);
  OtherProcess first([](OtherProcess& self) {
    // The first install between its read of the list and its rename, slowed down.
    const WriteLock lock = WriteLock::OnDosName("C:\\LORD\\3RDPARTY.DAT");
    self.Ready();
    self.WaitForGo();
    usleep(200000);
    InstallFiles(MissingList::Leave);
  });
  first.Go();
  EXPECT_EQ(InstallFiles(MissingList::Leave), InstallOutcome::AlreadyInstalled);
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(List(), OtherAddon + Entry);
}

}  // namespace
