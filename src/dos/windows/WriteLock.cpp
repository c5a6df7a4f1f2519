#include "dos/WriteLock.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"
#include "dos/windows/OpenFiles.h"
#include "dos/windows/WindowsCalls.h"

// Windows byte-range locks are mandatory: a read of a locked range through another handle
// fails, this program's own reads included. So the rewrite lock is one byte far past any
// data, where no read or write of the game's or ours ever reaches: rewriters exclude each
// other there, and record edits take it shared (RecordFile) while they write.
namespace {

int lockWaitLimitMs = 0;
constexpr int LockPollMs = 10;

std::vector<FileIdentity> heldFiles;

bool IsHeld(const FileIdentity& id) {
  for (const FileIdentity& held : heldFiles)
    if (held == id) return true;
  return false;
}

void Forget(const FileIdentity& id) {
  for (auto it = heldFiles.begin(); it != heldFiles.end(); ++it)
    if (*it == id) {
      heldFiles.erase(it);
      return;
    }
}

bool TryLock(HANDLE file, DWORD flags) {
  OVERLAPPED at = RewriteLockByte();
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &at) != 0;
}

bool LocksUnsupported(DWORD error) { return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION; }

void WaitWithoutLimit(HANDLE file) {
  if (TryLock(file, 0)) return;
  const DWORD error = GetLastError();
  if (!LocksUnsupported(error)) throw WindowsFailure(error);
}

void WaitWithLimit(HANDLE file, std::string_view name) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWaitLimitMs);
  while (!TryLock(file, LOCKFILE_FAIL_IMMEDIATELY)) {
    const DWORD error = GetLastError();
    if (LocksUnsupported(error)) return;
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) throw WindowsFailure(error);
    if (std::chrono::steady_clock::now() >= giveUp) throw FileBusy(std::string(name));
    std::this_thread::sleep_for(std::chrono::milliseconds(LockPollMs));
  }
}

// What opening the file for writing would refuse, before anything waits or is written.
void CheckWritable(const std::string& path, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw RuntimeError::FromErrno(EISDIR, true);
  if (IsReadOnlyFile(path)) throw RuntimeError(ErrorAccessDenied);  // administrators too
}

}  // namespace

void LimitWriteLockWait(int milliseconds) { lockWaitLimitMs = milliseconds; }

WriteLock WriteLock::OnHostPath(const std::string& hostPath, std::string_view name) {
  WriteLock lock;
  lock.target_ = FinalHostTarget(hostPath);
  for (;;) {
    const DWORD attributes = HostAttributes(lock.target_);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) return lock;
      throw WindowsFailure(error);
    }
    CheckWritable(lock.target_, attributes);
    HANDLE handle = CreateFileW(WideName(lock.target_).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) continue;  // removed meanwhile
      throw WindowsFailure(error, true);
    }
    FileIdentity id;
    if (!IdentityOf(handle, id)) {
      CloseHandle(handle);
      throw WindowsFailure(GetLastError());
    }
    lock.device_ = id.volume;
    lock.inode_ = (static_cast<unsigned long long>(id.indexHigh) << 32) | id.indexLow;
    if (IsHeld(id)) {
      CloseHandle(handle);
      lock.shared_ = true;
      return lock;
    }
    lock.fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (lock.fd_ < 0) {
      CloseHandle(handle);
      throw RuntimeError(ErrorTooManyFiles);
    }
    NoteOpenFile(handle, +1);  // the look for other holders must not count this one
    if (lockWaitLimitMs > 0) WaitWithLimit(handle, name);
    else WaitWithoutLimit(handle);
    if (lock.StillAtName()) {
      heldFiles.push_back(id);
      return lock;
    }
    lock.Release();
  }
}

bool WriteLock::StillAtName() const {
  FileIdentity named;
  if (!IdentityAt(target_, named)) return HostAttributes(target_) == INVALID_FILE_ATTRIBUTES && fd_ < 0 && !shared_;
  if (fd_ < 0 && !shared_) return false;
  const unsigned long long index = (static_cast<unsigned long long>(named.indexHigh) << 32) | named.indexLow;
  return named.volume == device_ && index == inode_;
}

void WriteLock::Release() {
  shared_ = false;
  if (fd_ < 0) return;
  Forget(FileIdentity{static_cast<DWORD>(device_), static_cast<DWORD>(inode_ >> 32),
                      static_cast<DWORD>(inode_ & 0xFFFFFFFF)});
  // Closing the handle releases its lock.
  NoteOpenFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), -1);
  _close(std::exchange(fd_, -1));
}
