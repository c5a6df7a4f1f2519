// Files of fixed-size records with random access. A run of reads goes through a read-ahead
// buffer, so a scan over the whole file costs a few system calls; a read after a seek always
// comes from the file, and each record write is one pwrite.
// A failure throws RuntimeError with the DOS code (100 for a read past the end).
#pragma once
#include <cstdint>
#include <functional>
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
  long Count();             // file size divided by the record size
  long long SizeInBytes();  // the file's size, a partial last record included
  bool AtEnd();             // position at or past the end
  void Seek(long record);   // not compared with the count
  long Position() const { return position_; }
  void Read(uint8_t* record);         // then the position advances one record
  void Write(const uint8_t* record);  // writing at the end extends the file
  void Close();

  // ---- Sharing the file with the game and with other copies of this program ----
  // Size and modification time: a file whose stamp is unchanged was not written meanwhile.
  struct Stamp {
    long long size = 0;
    long long modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp CurrentStamp();
  // True when dosName still leads to the open file (same device and inode).
  bool IsAt(std::string_view dosName);
  // Another program may have replaced the file by a rename: then the file now at dosName is
  // opened in its place (true). Locks on the old one go with it.
  bool ReopenIfReplaced(std::string_view dosName);
  // fcntl write locks on the file now at dosName (reopened when it was replaced, also while
  // the lock was waited for), waited for while another process holds an overlapping one.
  // POSIX releases them when this process closes the file. Where the file system has no
  // locks, the program goes on without.
  void LockRecord(std::string_view dosName, long record);
  void LockWhole(std::string_view dosName);  // past the end too, so that nobody appends meanwhile
  void Unlock();                             // every lock of this process on the file
  // The record read afresh under its lock, altered by `change` and written back, so that
  // what another program wrote since the record was shown is kept. The file at dosName is
  // the one written. False, and nothing written, when the record is no longer in the file
  // or, with stillTheOne given, when it says the record there is no longer the one shown.
  bool UpdateRecord(std::string_view dosName, long record, const std::function<void(uint8_t*)>& change,
                    const std::function<bool(const uint8_t*)>& stillTheOne = {});

 private:
  RecordFile(int fd, int recordSize);
  // A write lock in place of those held; false releases every lock of this process on the file.
  void SetLock(bool writing, long long start, long long length);
  void LockAtName(std::string_view dosName, long long start, long long length);
  int fd_ = -1;
  int recordSize_ = 0;
  long position_ = 0;
  std::vector<uint8_t> buffer_;  // read-ahead: bytes from bufferStart_
  long long bufferStart_ = 0;
  bool lastWasRead_ = false;  // the next read continues a run: worth reading ahead
};
