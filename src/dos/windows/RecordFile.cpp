#include "dos/RecordFile.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"
#include "dos/windows/OpenFiles.h"
#include "dos/windows/WindowsCalls.h"

// The descriptor is a C runtime one over a Windows handle, so that the record file's shape
// is the same on both platforms; the calls go to the handle.
namespace {
constexpr size_t ReadAheadBytes = 256 * 1024;

// Windows locks are not replaced by a new lock of the same process and must be released range
// by range: the ranges each descriptor holds.
std::map<int, std::vector<std::pair<long long, long long>>> heldLocks;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

OVERLAPPED At(long long offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

// Shared for reading, writing and deleting, so that the game, a second copy and our own
// rewrites (which replace or erase the file) all go on while it is open.
int OpenOrFail(std::string_view dosName, bool writing, DWORD disposition) {
  const std::string path = HostPath(dosName);
  if (writing && IsReadOnlyFile(path)) throw RuntimeError(ErrorAccessDenied);  // administrators too, as under DOS
  HANDLE handle = CreateFileW(WideName(path).c_str(), GENERIC_READ | (writing ? GENERIC_WRITE : 0),
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw WindowsFailure(GetLastError(), disposition != OPEN_EXISTING);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | (writing ? 0 : _O_RDONLY));
  if (fd < 0) {
    CloseHandle(handle);
    throw RuntimeError(ErrorTooManyFiles);
  }
  NoteOpenFile(handle, +1);
  return fd;
}

void CloseDescriptor(int fd) {
  heldLocks.erase(fd);
  NoteOpenFile(HandleOf(fd), -1);
  _close(fd);
}
}  // namespace

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) CloseDescriptor(fd_);
  fd_ = std::exchange(other.fd_, -1);
  recordSize_ = other.recordSize_;
  position_ = other.position_;
  lastWasRead_ = other.lastWasRead_;
  buffer_ = std::move(other.buffer_);
  bufferStart_ = other.bufferStart_;
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) CloseDescriptor(fd_);
}

RecordFile RecordFile::OpenExisting(std::string_view dosName, int recordSize) {
  return RecordFile(OpenOrFail(dosName, true, OPEN_EXISTING), recordSize);
}

RecordFile RecordFile::Create(std::string_view dosName, int recordSize) {
  return RecordFile(OpenOrFail(dosName, true, CREATE_ALWAYS), recordSize);
}

RecordFile RecordFile::OpenForReading(std::string_view dosName, int recordSize) {
  return RecordFile(OpenOrFail(dosName, false, OPEN_EXISTING), recordSize);
}

long long RecordFile::SizeInBytes() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(HandleOf(fd_), &size)) throw WindowsFailure(GetLastError());
  return size.QuadPart;
}

void RecordFile::Read(uint8_t* record) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  const long long offset = static_cast<long long>(position_) * recordSize_;
  const bool buffered =
      offset >= bufferStart_ && offset + recordSize_ <= bufferStart_ + static_cast<long long>(buffer_.size());
  if (!buffered) {
    buffer_.resize(lastWasRead_ ? std::max<size_t>(ReadAheadBytes, static_cast<size_t>(recordSize_))
                                : static_cast<size_t>(recordSize_));
    OVERLAPPED position = At(offset);
    DWORD got = 0;
    if (!ReadFile(HandleOf(fd_), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got, &position) &&
        GetLastError() != ERROR_HANDLE_EOF) {
      const DWORD error = GetLastError();
      buffer_.clear();
      throw WindowsFailure(error);
    }
    buffer_.resize(got);
    bufferStart_ = offset;
    if (got < static_cast<DWORD>(recordSize_)) throw RuntimeError(ErrorReadPastEnd);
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
    OVERLAPPED position = At(offset + static_cast<long long>(done));
    DWORD written = 0;
    if (!WriteFile(HandleOf(fd_), record + done, static_cast<DWORD>(static_cast<size_t>(recordSize_) - done), &written,
                   &position))
      throw WindowsFailure(GetLastError(), true);
    if (written == 0) throw RuntimeError(ErrorDiskFull);
    done += written;
  }
  const long long bufferEnd = bufferStart_ + static_cast<long long>(buffer_.size());
  if (offset < bufferEnd && offset + recordSize_ > bufferStart_) buffer_.clear();
  lastWasRead_ = false;
  ++position_;
}

void RecordFile::Close() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  int fd = std::exchange(fd_, -1);
  buffer_.clear();
  heldLocks.erase(fd);
  NoteOpenFile(HandleOf(fd), -1);
  if (_close(fd) != 0) throw RuntimeError(ErrorAccessDenied);
}

// ---- Sharing the file ----

RecordFile::Stamp RecordFile::CurrentStamp() {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(HandleOf(fd_), &info)) throw WindowsFailure(GetLastError());
  const long long size = (static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const long long ticks =
      (static_cast<long long>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  return Stamp{size, ticks * 100};
}

bool RecordFile::IsAt(std::string_view dosName) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  FileIdentity open, named;
  if (!IdentityOf(HandleOf(fd_), open)) throw WindowsFailure(GetLastError());
  return IdentityAt(HostPath(dosName), named) && open == named;
}

// A new lock takes the place of those held, as an fcntl lock does.
void RecordFile::SetLock(bool writing, long long start, long long length) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  HANDLE handle = HandleOf(fd_);
  for (const auto& [heldStart, heldLength] : heldLocks[fd_]) {
    OVERLAPPED position = At(heldStart);
    UnlockFileEx(handle, 0, static_cast<DWORD>(heldLength & 0xFFFFFFFF), static_cast<DWORD>(heldLength >> 32),
                 &position);
  }
  heldLocks.erase(fd_);
  if (!writing) return;
  // Length 0 is the whole file, past its end too, as with fcntl; up to the rewrite's byte.
  const OVERLAPPED rewriteByte = RewriteLockByte();
  const long long rewriteAt = (static_cast<long long>(rewriteByte.OffsetHigh) << 32) | rewriteByte.Offset;
  if (length == 0) length = rewriteAt - start;
  OVERLAPPED position = At(start);
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, static_cast<DWORD>(length & 0xFFFFFFFF),
                  static_cast<DWORD>(length >> 32), &position)) {
    const DWORD error = GetLastError();
    // A file system without locks: the edit goes on without, as on Unix.
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return;
    throw WindowsFailure(error);
  }
  heldLocks[fd_].push_back({start, length});
  // A record edit keeps a whole-file rewrite (WriteLock) waiting, and waits for one, through
  // the rewrite's lock byte, taken shared: edits do not wait for each other there.
  OVERLAPPED lockByte = rewriteByte;
  if (LockFileEx(handle, 0, 0, 1, 0, &lockByte)) heldLocks[fd_].push_back({rewriteAt, 1});
}
