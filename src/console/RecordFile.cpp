/*
 * Reads and writes fixed-size records over a POSIX descriptor by record number: a record's byte
 * offset is the position times the record size. Reads go through buffer_, a copy of the file's
 * bytes starting at bufferStart_. A read outside that copy refills it with one record, or with 256
 * KiB when the previous call was also a read. Seek and Write end a run of reads, and Write drops
 * the copy where it overlaps the written bytes. Errors are thrown as RuntimeError with DOS codes.
 */
#include "console/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "console/DosNames.h"
#include "console/ProgramStop.h"

namespace {
constexpr size_t ReadAheadBytes = 256 * 1024;

int OpenOrFail(std::string_view dosName, int flags) {
  // The mode 0666 applies only with O_CREAT and is reduced by the umask.
  int fd = open(HostPath(dosName).c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) throw RuntimeError(DosErrorFromErrno(errno, (flags & O_CREAT) != 0));
  return fd;
}
}  // namespace

RecordFile::RecordFile(int fd, int recordSize) : fd_(fd), recordSize_(recordSize) {}

// Starts from the default members, with fd_ at -1, so the assignment closes nothing.
RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this == &other) return *this;
  // Any descriptor held before is closed unchecked; other's fd_ becomes -1 so its destructor
  // leaves the moved one open.
  if (fd_ >= 0) close(fd_);
  fd_ = std::exchange(other.fd_, -1);
  recordSize_ = other.recordSize_;
  position_ = other.position_;
  lastWasRead_ = other.lastWasRead_;
  buffer_ = std::move(other.buffer_);
  bufferStart_ = other.bufferStart_;
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) close(fd_);
}

RecordFile RecordFile::OpenExisting(std::string_view dosName, int recordSize) {
  // Read and write: a read-only file fails here, at the opening.
  return RecordFile(OpenOrFail(dosName, O_RDWR), recordSize);
}

RecordFile RecordFile::Create(std::string_view dosName, int recordSize) {
  return RecordFile(OpenOrFail(dosName, O_RDWR | O_CREAT | O_TRUNC), recordSize);
}

RecordFile RecordFile::OpenForReading(std::string_view dosName, int recordSize) {
  return RecordFile(OpenOrFail(dosName, O_RDONLY), recordSize);
}

// Integer division drops a partial last record: 250 bytes of 100-byte records count 2. A closed
// file throws in SizeInBytes before the division.
long RecordFile::Count() { return static_cast<long>(SizeInBytes() / recordSize_); }

long long RecordFile::SizeInBytes() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  struct stat info;
  if (fstat(fd_, &info) != 0) throw RuntimeError(DosErrorFromErrno(errno));
  return static_cast<long long>(info.st_size);
}

// Calls fstat each time, so records added by another process count.
bool RecordFile::AtEnd() { return position_ >= Count(); }

void RecordFile::Seek(long record) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  // The game may write the file while an editor has it open: a record read after a seek
  // always comes from the file, and only a run of reads is served ahead.
  buffer_.clear();
  lastWasRead_ = false;
  position_ = record;
}

void RecordFile::Read(uint8_t* record) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  const long long offset = static_cast<long long>(position_) * recordSize_;
  // Example: record size 100 with a 256 KiB copy from 0: record 5, at offset 500, comes from bytes
  // 500-599 with no system call.
  const bool buffered = offset >= bufferStart_ &&
                        offset + recordSize_ <= bufferStart_ + static_cast<long long>(buffer_.size());
  if (!buffered) {
    // The first read after opening, a seek or a write fetches a single record; the next miss in
    // the run reads ahead.
    const bool runOfReads = lastWasRead_;
    // max keeps a record larger than 256 KiB whole.
    buffer_.resize(runOfReads ? std::max<size_t>(ReadAheadBytes, static_cast<size_t>(recordSize_))
                              : static_cast<size_t>(recordSize_));
    ssize_t got;
    // Retried only on EINTR; a short read is kept as it is.
    do got = pread(fd_, buffer_.data(), buffer_.size(), offset);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
      buffer_.clear();
      throw RuntimeError(DosErrorFromErrno(errno));
    }
    buffer_.resize(static_cast<size_t>(got));
    bufferStart_ = offset;
    // Less than a record means the end: in a 250-byte file, record 2 of 100 bytes gets 50 bytes
    // and throws 100, leaving the position where it was.
    if (got < recordSize_) throw RuntimeError(ErrorReadPastEnd);
  }
  std::memcpy(record, buffer_.data() + (offset - bufferStart_), static_cast<size_t>(recordSize_));
  lastWasRead_ = true;
  ++position_;
}

void RecordFile::Write(const uint8_t* record) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  const long long offset = static_cast<long long>(position_) * recordSize_;
  size_t done = 0;
  while (done < static_cast<size_t>(recordSize_)) {
    ssize_t written = pwrite(fd_, record + done, static_cast<size_t>(recordSize_) - done, offset + static_cast<long long>(done));
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes is reported as a full disk.
    if (written <= 0) throw RuntimeError(written < 0 ? DosErrorFromErrno(errno, true) : ErrorDiskFull);
    done += static_cast<size_t>(written);
  }
  // Keep the read-ahead copy true to the file.
  const long long bufferEnd = bufferStart_ + static_cast<long long>(buffer_.size());
  // The written range and the copy overlap when each one starts before the other ends.
  if (offset < bufferEnd && offset + recordSize_ > bufferStart_) buffer_.clear();
  lastWasRead_ = false;
  ++position_;
}

void RecordFile::Close() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  // fd_ is cleared before close, so a failing close still leaves the object closed and the
  // destructor closes nothing.
  int fd = std::exchange(fd_, -1);
  buffer_.clear();
  if (close(fd) != 0) throw RuntimeError(DosErrorFromErrno(errno, true));
}
