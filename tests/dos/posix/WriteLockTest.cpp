// Two writers of one file never interleave: the second waits for the first, then works on
// what the first left; a command line gives up after its limit with FileBusy.
#include "dos/WriteLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "dos/RecordFile.h"
#include "dos/SafeReplace.h"
#include "dos/TextFile.h"
#include "support/Fixtures.h"
#include "support/RunningGame.h"

namespace {

class WriteLockTest : public ::testing::Test {
 protected:
  ~WriteLockTest() override { LimitWriteLockWait(0); }
  TempDrive drive;
};

// The child's ways of holding the file while the test tries to write it.
void HoldWriteLock(OtherProcess& self) {
  WriteLock lock = WriteLock::OnDosName("DATA.DAT");
  self.Ready();
  self.WaitForGo();
}
void HoldRecordLock(OtherProcess& self) {  // as a record edit of the game or this program
  RecordFile file = RecordFile::OpenExisting("DATA.DAT", 1);
  file.LockRecord("DATA.DAT", 2);
  self.Ready();
  self.WaitForGo();
}
void HoldUncommittedReplacement(OtherProcess& self) {
  SafeReplacement replacement = SafeReplacement::Begin("DATA.DAT");
  replacement.Write("child's");
  self.Ready();
  self.WaitForGo();
  replacement.Commit();
}

}  // namespace

// Held by another writer past the limit: FileBusy naming the file, nothing written, and the
// other writer's temporary file left to it.
TEST_F(WriteLockTest, ACommandLineGivesUpOnAHeldFileWithFileBusy) {
  struct {
    const char* holder;
    void (*hold)(OtherProcess&);
    const char* afterwards;
  } cases[] = {
      {"write lock", HoldWriteLock, "old"},
      {"record lock", HoldRecordLock, "old"},
      {"replacement under way", HoldUncommittedReplacement, "child's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    drive.WriteFile("DATA.DAT", "old");
    OtherProcess other(c.hold);
    LimitWriteLockWait(300);
    const auto start = std::chrono::steady_clock::now();
    std::string busyName;
    try {
      ReplaceFileSafely("DATA.DAT", "mine");
    } catch (const FileBusy& busy) {
      busyName = busy.Name();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(busyName, "DATA.DAT");
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_EQ(drive.ReadFile("DATA.DAT"), "old");
    EXPECT_EQ(other.Wait(), 0);
    EXPECT_EQ(drive.ReadFile("DATA.DAT"), c.afterwards);
    EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"DATA.DAT"}));
  }
}

// The second writer waits without limit (as the screens do), then locks and reads the file
// the first one left, not the one it first opened.
TEST_F(WriteLockTest, ASecondWriterWorksOnWhatTheFirstLeft) {
  drive.WriteFile("DATA.DAT", "first");
  OtherProcess other([](OtherProcess& self) {
    WriteLock lock = WriteLock::OnDosName("DATA.DAT");
    self.Ready();
    self.WaitForGo();
    usleep(200000);  // the test is waiting for the lock meanwhile
    const std::string read = TextFile::OpenForReading("DATA.DAT").ReadLine();
    ReplaceFileSafely("DATA.DAT", read + "+child");
  });
  other.Go();
  WriteLock lock = WriteLock::OnDosName("DATA.DAT");
  EXPECT_TRUE(lock.StillAtName());
  // A read under the lock closes its own descriptor of the file: the lock stays.
  const std::string read = TextFile::OpenForReading("DATA.DAT").ReadLine();
  EXPECT_EQ(read, "first+child");
  // Another process tries the lock, as a record edit would, and finds it taken.
  OtherProcess late([&](OtherProcess&) {
    const int fd = Game::Open(drive.Path("DATA.DAT"));
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &probe) != 0) _exit(75);
  });
  EXPECT_EQ(late.Wait(), 75) << "the lock was lost when the read closed its descriptor";
  ReplaceFileSafely("DATA.DAT", read + "+test");  // shares the lock this process holds
  lock.Release();
  EXPECT_EQ(other.Wait(), 0);
  EXPECT_EQ(drive.ReadFile("DATA.DAT"), "first+child+test");
}

// A file not there yet has nothing to lock; a lock on a file that was replaced since is
// no longer at the name.
TEST_F(WriteLockTest, StillAtNameFollowsTheName) {
  WriteLock none = WriteLock::OnDosName("NEW.DAT");
  EXPECT_TRUE(none.StillAtName());
  drive.WriteFile("NEW.DAT", "created by another");
  EXPECT_FALSE(none.StillAtName());
  WriteLock held = WriteLock::OnDosName("NEW.DAT");
  EXPECT_TRUE(held.StillAtName());
  OtherProcess([&](OtherProcess&) { Game::ReplaceByRename(drive.Path("NEW.DAT"), "replaced"); }).Wait();
  EXPECT_FALSE(held.StillAtName());
}
