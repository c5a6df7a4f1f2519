// Files of fixed-size records with random access. A run of reads goes through a read-ahead
// buffer, so a scan over the whole file costs a few system calls; a read after a seek always
// comes from the file, and each record write is one pwrite.
// A failure throws RuntimeError with the DOS code (100 for a read past the end).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RecordFile {
 public:
  // Opens an existing file for reading and writing (a read-only file fails with 5).
  static RecordFile OpenExisting(std::string_view dosName, int recordSize);
  // Creates or truncates.
  static RecordFile Create(std::string_view dosName, int recordSize);
  // For reading only (exports and checks): a read-only file opens; a write fails with 103.
  static RecordFile OpenForReading(std::string_view dosName, int recordSize);

  RecordFile() = default;
  RecordFile(RecordFile&&) noexcept;
  RecordFile& operator=(RecordFile&&) noexcept;
  ~RecordFile();  // closes without checking, for the stop path only

  bool IsOpen() const { return fd_ >= 0; }
  int RecordSize() const { return recordSize_; }
  long Count();            // file size divided by the record size
  long long SizeInBytes();  // the file's size, a partial last record included
  bool AtEnd();            // position at or past the end
  void Seek(long record);  // not compared with the count
  long Position() const { return position_; }
  void Read(uint8_t* record);         // then the position advances one record
  void Write(const uint8_t* record);  // writing at the end extends the file
  void Close();

 private:
  RecordFile(int fd, int recordSize);
  int fd_ = -1;
  int recordSize_ = 0;
  long position_ = 0;
  std::vector<uint8_t> buffer_;  // read-ahead: bytes from bufferStart_
  long long bufferStart_ = 0;
  bool lastWasRead_ = false;  // the next read continues a run: worth reading ahead
};
