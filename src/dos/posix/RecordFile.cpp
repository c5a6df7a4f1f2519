/*
 * Reads and writes fixed-size records over a POSIX descriptor. position_ counts records, so each
 * access goes to byte position_ * recordSize_ through pread or pwrite, and then position_
 * advances. A read that follows a read fills buffer_ ahead; a write goes straight to the file and
 * drops any overlapping buffered bytes. CurrentStamp and IsAt let a caller see whether the file
 * changed or was replaced, and SetLock takes fcntl record locks.
 */
#include "dos/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"

namespace {
constexpr size_t ReadAheadBytes = 256 * 1024;

int OpenOrFail(std::string_view dosName, int flags) {
  const std::string path = HostPath(dosName);
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  // open would succeed for root despite missing write bits, so the mode bits are checked first to
  // give error 5.
  if (writing && IsReadOnlyFile(path)) throw RuntimeError(ErrorAccessDenied);  // root too, as under DOS
  int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  // The second argument is true only when O_CREAT is set, that is, for Create.
  if (fd < 0) throw RuntimeError::FromErrno(errno, (flags & O_CREAT) != 0);
  return fd;
}
}  // namespace

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this == &other) return *this;
  // Frees this object's own descriptor before taking the other's, which is left at -1.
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

long long RecordFile::SizeInBytes() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  struct stat info;
  if (fstat(fd_, &info) != 0) throw RuntimeError::FromErrno(errno);
  return static_cast<long long>(info.st_size);
}

void RecordFile::Read(uint8_t* record) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  // Record 3 of 100-byte records starts at byte 300.
  const long long offset = static_cast<long long>(position_) * recordSize_;
  // With bufferStart_ 0 and a 262144-byte buffer, a record at 262100 ends at 262200, past the
  // buffer, so it is fetched again.
  const bool buffered =
      offset >= bufferStart_ && offset + recordSize_ <= bufferStart_ + static_cast<long long>(buffer_.size());
  if (!buffered) {
    // Only a read that follows a read fetches ReadAheadBytes. The first read after opening or
    // after a write fetches a single record.
    const bool runOfReads = lastWasRead_;
    buffer_.resize(runOfReads ? std::max<size_t>(ReadAheadBytes, static_cast<size_t>(recordSize_))
                              : static_cast<size_t>(recordSize_));
    ssize_t got;
    do got = pread(fd_, buffer_.data(), buffer_.size(), offset);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
      buffer_.clear();
      throw RuntimeError::FromErrno(errno);
    }
    // On a short read the bytes got stay buffered at offset, but position_ does not advance before
    // the throw.
    buffer_.resize(static_cast<size_t>(got));
    bufferStart_ = offset;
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
    ssize_t written =
        pwrite(fd_, record + done, static_cast<size_t>(recordSize_) - done, offset + static_cast<long long>(done));
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a full disk.
    if (written <= 0) throw written < 0 ? RuntimeError::FromErrno(errno, true) : RuntimeError(ErrorDiskFull);
    done += static_cast<size_t>(written);
  }
  // Keep the read-ahead copy true to the file.
  const long long bufferEnd = bufferStart_ + static_cast<long long>(buffer_.size());
  // Drops the buffer when the written range overlaps it, for example bytes 300 to 400 against a
  // buffer holding 0 to 262144.
  if (offset < bufferEnd && offset + recordSize_ > bufferStart_) buffer_.clear();
  lastWasRead_ = false;
  ++position_;
}

void RecordFile::Close() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  // fd_ is cleared before close, so a failing close still leaves the object closed and the
  // destructor does not close it again.
  int fd = std::exchange(fd_, -1);
  buffer_.clear();
  if (close(fd) != 0) throw RuntimeError::FromErrno(errno, true);
}

// ---- Sharing the file ----

RecordFile::Stamp RecordFile::CurrentStamp() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  struct stat info;
  if (fstat(fd_, &info) != 0) throw RuntimeError::FromErrno(errno);
  // The modification time in nanoseconds, so two changes within one second still differ.
  return Stamp{static_cast<long long>(info.st_size),
               static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

bool RecordFile::IsAt(std::string_view dosName) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  struct stat open, named;
  if (fstat(fd_, &open) != 0) throw RuntimeError::FromErrno(errno);
  // No file at the name means the open file is not there. HostPath may still throw for a name that
  // resolves nowhere.
  if (stat(HostPath(dosName).c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void RecordFile::SetLock(bool writing, long long start, long long length) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  struct flock lock {};
  // writing false asks for an unlock, which never waits.
  lock.l_type = writing ? F_WRLCK : F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(start);
  lock.l_len = static_cast<off_t>(length);
  // A length of 0 in fcntl reaches to the end of the file, however it grows.
  while (fcntl(fd_, writing ? F_SETLKW : F_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    // The kernel sees a cycle of waits with the other process: let it move first.
    if (errno == EDEADLK) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // File systems without record locks let the caller go on unlocked.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return;
    throw RuntimeError::FromErrno(errno);
  }
}
