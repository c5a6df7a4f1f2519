#include "dos/RecordFile.h"

#include <utility>

#include "dos/ProgramStop.h"

// The same on every platform: positions, counts and the locked edit. Opening, reading,
// writing and locking are the platform's own.
RecordFile::RecordFile(int fd, int recordSize) : fd_(fd), recordSize_(recordSize) {}

RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

long RecordFile::Count() { return static_cast<long>(SizeInBytes() / recordSize_); }

bool RecordFile::AtEnd() { return position_ >= Count(); }

void RecordFile::Seek(long record) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  // The game may write the file while an editor has it open: a record read after a seek
  // always comes from the file, and only a run of reads is served ahead.
  buffer_.clear();
  lastWasRead_ = false;
  position_ = record;
}

bool RecordFile::ReopenIfReplaced(std::string_view dosName) {
  if (IsAt(dosName)) return false;
  // Opened before the old one is closed: a name that leads nowhere now stops the program
  // with the file as it is.
  RecordFile current = OpenExisting(dosName, recordSize_);
  Close();
  *this = std::move(current);
  return true;
}

// The lock goes with the file it was taken on: one replaced meanwhile is opened and locked anew.
void RecordFile::LockAtName(std::string_view dosName, long long start, long long length) {
  ReopenIfReplaced(dosName);
  do SetLock(true, start, length);
  while (ReopenIfReplaced(dosName));
}

void RecordFile::LockRecord(std::string_view dosName, long record) {
  LockAtName(dosName, static_cast<long long>(record) * recordSize_, recordSize_);
}

void RecordFile::LockWhole(std::string_view dosName) { LockAtName(dosName, 0, 0); }

void RecordFile::Unlock() { SetLock(false, 0, 0); }

bool RecordFile::UpdateRecord(std::string_view dosName, long record, const std::function<void(uint8_t*)>& change,
                              const std::function<bool(const uint8_t*)>& stillTheOne) {
  LockRecord(dosName, record);
  if (record < 0 || record >= Count()) {
    Unlock();
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(recordSize_));
  Seek(record);
  Read(bytes.data());
  if (stillTheOne && !stillTheOne(bytes.data())) {
    Unlock();
    return false;
  }
  change(bytes.data());
  Seek(record);
  Write(bytes.data());
  Unlock();
  return true;
}
