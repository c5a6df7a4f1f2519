// Files of fixed-size records.
#include "dos/RecordFile.h"

#include <sys/stat.h>

#include <unistd.h>
#include "dos/ProgramStop.h"

#include <chrono>

#include "support/Fixtures.h"
#include "support/RunningGame.h"

// Each test gets a fresh TempDrive, and bare names such as "R.DAT" are looked up in it, so a name
// written through drive.WriteFile is the file RecordFile opens.
class RecordFiles : public ::testing::Test {
 protected:
  TempDrive drive;
};

// Count rounds down: 25 bytes in records of 10 is 2, and the last 5 bytes belong to no record.
// AtEnd holds once the position reaches Count, here at 2.
TEST_F(RecordFiles, CountIsTheSizeDividedByTheRecordSize) {
  drive.WriteFile("R.DAT", std::string(25, 'x'));
  RecordFile file = RecordFile::OpenExisting("R.DAT", 10);
  EXPECT_EQ(file.Count(), 2);
  file.Seek(1);
  EXPECT_FALSE(file.AtEnd());
  file.Seek(2);
  EXPECT_TRUE(file.AtEnd());
  file.Close();
}

// Reading record 0 moves the position to 1, so the write of c lands on record 1 over b. Reading
// record 1 back then gives "cccc" only if that write also changed the read-ahead copy; the
// position ends at 2.
TEST_F(RecordFiles, ReadWriteAndSeekAdvanceOneRecord) {
  RecordFile file = RecordFile::Create("R.DAT", 4);
  const uint8_t a[4] = {'a', 'a', 'a', 'a'}, b[4] = {'b', 'b', 'b', 'b'}, c[4] = {'c', 'c', 'c', 'c'};
  file.Write(a);
  file.Write(b);
  file.Seek(0);
  uint8_t record[4];
  file.Read(record);  // fills the read-ahead buffer
  file.Write(c);      // over record 1: the buffer must not keep the old bytes
  file.Seek(1);
  file.Read(record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "cccc");
  EXPECT_EQ(file.Position(), 2);
  file.Close();
  EXPECT_EQ(drive.ReadFile("R.DAT"), "aaaacccc");
}

// 10 bytes in records of 5 is 2 records. Seeking to 5 is allowed and only the read fails. Seeking
// back to 2, exactly the end, makes the write an append: 15 bytes and a count of 3.
TEST_F(RecordFiles, SeekingPastTheEndThenReadingGives100AndWritingExtends) {
  drive.WriteFile("R.DAT", "0123456789");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 5);
  file.Seek(5);  // not compared with the count
  uint8_t record[5];
  EXPECT_EQ(RuntimeErrorCode([&] { file.Read(record); }), ErrorReadPastEnd);
  file.Seek(2);
  file.Write(reinterpret_cast<const uint8_t*>("abcde"));
  EXPECT_EQ(file.Count(), 3);
  file.Close();
  EXPECT_EQ(drive.ReadFile("R.DAT"), "0123456789abcde");
}

// 7 bytes in records of 5: record 1 would need bytes 5 to 9 and only 5 and 6 exist, so the read
// fails rather than returning a short record.
TEST_F(RecordFiles, AReadOfAPartialLastRecordGives100) {
  drive.WriteFile("R.DAT", "0123456");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 5);
  uint8_t record[5];
  file.Seek(1);
  EXPECT_EQ(RuntimeErrorCode([&] { file.Read(record); }), ErrorReadPastEnd);
}

TEST_F(RecordFiles, OpeningAMissingFileGives2) {
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::OpenExisting("NONE.DAT", 90); }), ErrorFileNotFound);
  // A missing directory gives path-not-found, not the file-not-found of a missing file in an
  // existing directory.
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::Create("NODIR\\NEW.DAT", 90); }), ErrorPathNotFound);
}

// No write bit is DOS's read-only attribute: neither opening for writing nor creating
// over it, for root too.
TEST_F(RecordFiles, AReadOnlyFileGives5) {
  drive.WriteFile("R.DAT", "abcd");
  chmod(drive.Path("R.DAT").c_str(), 0444);
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::OpenExisting("R.DAT", 4); }), ErrorAccessDenied);
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::Create("R.DAT", 4); }), ErrorAccessDenied);
  chmod(drive.Path("R.DAT").c_str(), 0644);
  // The unchanged bytes show that the refused Create did not truncate the file first.
  EXPECT_EQ(drive.ReadFile("R.DAT"), "abcd");
}

TEST_F(RecordFiles, AReadAfterASeekSeesWhatAnotherProgramWrote) {
  drive.WriteFile("R.DAT", "aaaabbbbcccc");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 4);
  uint8_t record[4];
  file.Read(record);
  file.Read(record);                         // a run of reads: the rest is read ahead
  drive.WriteFile("R.DAT", "aaaaBBBBCCCC");  // the game writes while the editor is open
  // The seek drops the bytes read ahead, so the next reads come from the file as it is now and
  // show the new upper-case records.
  file.Seek(1);
  file.Read(record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "BBBB");
  file.Read(record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "CCCC");
}

// ---- Beside another program writing the same file ----

namespace {
// Changes only byte 1 of the record it is handed, so the result shows whether the other three
// bytes came from the file or from a stale copy.
void AppendBang(uint8_t* record) { record[1] = '!'; }
}  // namespace

// The read-ahead still holds "bbbb" when the other process writes "BBBB". The result "B!BB" shows
// UpdateRecord reads the record anew from the file before changing it.
TEST_F(RecordFiles, AnUpdateChangesOnlyWhatItChangesInTheRecordAsTheFileHoldsIt) {
  drive.WriteFile("R.DAT", "aaaabbbbcccc");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 4);
  uint8_t shown[4];
  file.Seek(1);
  file.Read(shown);  // fills the read-ahead with the old bytes
  OtherProcess game([&](OtherProcess&) { Game::WriteAt(drive.Path("R.DAT").string(), 4, "BBBB"); });
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_TRUE(file.UpdateRecord("R.DAT", 1, AppendBang));
  file.Close();
  EXPECT_EQ(drive.ReadFile("R.DAT"), "aaaaB!BBcccc");
}

TEST_F(RecordFiles, AnUpdateGoesToTheFileNowAtTheNameAndNotPastItsEnd) {
  struct Case {
    const char* replacement;
    long record;
    bool written;
    const char* after;
  };
  // In the first case the new file has 3 records and record 1 is updated in it. In the second it
  // has only 4 bytes, a single record, so record 1 lies past its end and nothing is written.
  const Case cases[] = {
      {"xxxxyyyyzzzz", 1, true, "xxxxy!yyzzzz"},
      {"xxxx", 1, false, "xxxx"},  // the record is gone with the old file: nothing written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replacement);
    drive.WriteFile("R.DAT", "aaaabbbbcccc");
    RecordFile file = RecordFile::OpenExisting("R.DAT", 4);
    OtherProcess game([&](OtherProcess&) { Game::ReplaceByRename(drive.Path("R.DAT").string(), c.replacement); });
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_FALSE(file.IsAt("R.DAT"));
    EXPECT_EQ(file.UpdateRecord("R.DAT", c.record, AppendBang), c.written);
    // Even when nothing was written, the file object now refers to the file at the name.
    EXPECT_TRUE(file.IsAt("R.DAT"));
    file.Close();
    EXPECT_EQ(drive.ReadFile("R.DAT"), c.after);
  }
}

// The other process locks byte 6, which lies in record 1 (bytes 4 to 7), and holds it for 200 ms.
// UpdateRecord must wait at least about that long and then change the "BBBB" written under the
// lock.
TEST_F(RecordFiles, AnUpdateWaitsForAnotherProcessesLockAndKeepsWhatItWrote) {
  drive.WriteFile("R.DAT", "aaaabbbbcccc");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 4);
  OtherProcess game([&](OtherProcess& self) {
    const int fd = Game::Open(drive.Path("R.DAT").string());
    Game::LockRange(fd, 6, 1);  // one byte of record 1 is enough to overlap
    self.Ready();
    Game::SleepMs(200);
    Game::WriteAt(fd, 4, "BBBB");
    Game::Unlock(fd);
    close(fd);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(file.UpdateRecord("R.DAT", 1, AppendBang));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_EQ(game.Wait(), 0);
  file.Close();
  EXPECT_EQ(drive.ReadFile("R.DAT"), "aaaaB!BBcccc");
}

// SizeInBytes is the raw 15 bytes while Count is 1. Writing through a file opened for reading
// gives ErrorFileNotOpen and leaves the file unchanged.
TEST_F(RecordFiles, OpenedForReadingItReadsAndCountsButNeverWrites) {
  drive.WriteFile("R.DAT", "0123456789abcde");
  RecordFile file = RecordFile::OpenForReading("R.DAT", 10);
  EXPECT_EQ(file.SizeInBytes(), 15);
  EXPECT_EQ(file.Count(), 1);
  uint8_t record[10];
  file.Read(record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 10), "0123456789");
  file.Seek(0);
  EXPECT_EQ(RuntimeErrorCode([&] { file.Write(record); }), ErrorFileNotOpen);
  file.Close();
  EXPECT_EQ(drive.ReadFile("R.DAT"), "0123456789abcde");
}
