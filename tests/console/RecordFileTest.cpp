// Files of fixed-size records.
#include "console/RecordFile.h"

#include "console/ProgramStop.h"
#include "support/Fixtures.h"

// Each test gets a fresh temporary drive, and the names below are opened relative to it.
class RecordFiles : public ::testing::Test {
 protected:
  TempDrive drive;
};

// 25 bytes of 10-byte records give 2 whole records, and the last 5 bytes are not counted. AtEnd
// holds when the position equals the count.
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

// Records 0 and 1 are 'a' and 'b'. Reading record 0 moves to position 1, and the write there
// replaces 'b' with 'c', so the later read of record 1 must see "cccc" rather than bytes held from
// the earlier read.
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

// Ten bytes of 5-byte records make 2 records. Seek accepts 5, and only the read raises error 100.
// Writing at position 2, which equals the count, appends a third record.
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

// Record 1 has only 2 of its 5 bytes in the 7-byte file, and reading it raises error 100 rather
// than giving a short record.
TEST_F(RecordFiles, AReadOfAPartialLastRecordGives100) {
  drive.WriteFile("R.DAT", "0123456");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 5);
  uint8_t record[5];
  file.Seek(1);
  EXPECT_EQ(RuntimeErrorCode([&] { file.Read(record); }), ErrorReadPastEnd);
}

// A missing file gives file-not-found on open; a missing directory gives path-not-found on create.
TEST_F(RecordFiles, OpeningAMissingFileGives2) {
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::OpenExisting("NONE.DAT", 90); }), ErrorFileNotFound);
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::Create("NODIR\\NEW.DAT", 90); }), ErrorPathNotFound);
}

// After another program rewrites the file, the seek must drop what was read ahead, so the next
// reads return "BBBB" and then "CCCC".
TEST_F(RecordFiles, AReadAfterASeekSeesWhatAnotherProgramWrote) {
  drive.WriteFile("R.DAT", "aaaabbbbcccc");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 4);
  uint8_t record[4];
  file.Read(record);
  file.Read(record);  // a run of reads: the rest is read ahead
  drive.WriteFile("R.DAT", "aaaaBBBBCCCC");  // the game writes while the editor is open
  file.Seek(1);
  file.Read(record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "BBBB");
  file.Read(record);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 4), "CCCC");
}

// SizeInBytes counts the partial tail (15 bytes) while Count does not (1 record). A write through
// a file opened this way fails with file-not-open and leaves the file unchanged.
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
