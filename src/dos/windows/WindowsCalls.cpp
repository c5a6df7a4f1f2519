/*
 * Converts between the UTF-8 host paths the rest of the program uses and the UTF-16 names the W
 * calls take, and turns GetLastError values into a DOS error code plus an errno that
 * WindowsFailure packs into one RuntimeError. It also wraps handles that close themselves, reads a
 * file's volume-and-index identity, and gives the fixed offset that write locks use.
 */
#include "dos/windows/WindowsCalls.h"

#include <cerrno>

#include "dos/ProgramStop.h"

// This works in two passes: the first call has no buffer and returns the count of UTF-16 units
// needed, and the second fills a string of exactly that size. An empty input returns at once
// because a zero-length source makes the call fail.
std::wstring WideName(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8Name(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// Any error not listed falls to access denied, so an unknown failure still yields a DOS code.
// `writing` matters only for the three disk-full errors.
int DosErrorFromWindows(DWORD error, bool writing) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return ErrorFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME: return ErrorPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return ErrorTooManyFiles;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA: return writing ? ErrorDiskFull : ErrorAccessDenied;
    case ERROR_WRITE_PROTECT: return ErrorWriteProtected;
    case ERROR_INVALID_HANDLE: return ErrorFileNotOpen;
    case ERROR_NOT_READY: return ErrorDriveNotReady;
    case ERROR_HANDLE_EOF: return ErrorReadPastEnd;
    default: return ErrorAccessDenied;  // sharing and lock violations among them, as DOS's SHARE gave 5
  }
}

int ErrnoFromWindows(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_READY: return EIO;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EBUSY;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    default: return EACCES;
  }
}

// Both codes come from the same Windows error. For example, ERROR_DISK_FULL while writing gives
// the DOS disk-full code with ENOSPC as the reason.
RuntimeError WindowsFailure(DWORD error, bool writing, const char* file, unsigned line) {
  return RuntimeError::FromErrnoAs(DosErrorFromWindows(error, writing), ErrnoFromWindows(error), file, line);
}

DWORD HostAttributes(const std::string& hostPath) { return GetFileAttributesW(WideName(hostPath).c_str()); }

// Resetting the handle turns a second Close, such as the destructor's after an explicit one, into
// a no-op that returns true.
bool OwnedHandle::Close() {
  if (!Valid()) return true;
  const bool closed = CloseHandle(handle_) != 0;
  handle_ = INVALID_HANDLE_VALUE;
  return closed;
}

bool IdentityOf(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return false;
  identity = FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

bool IdentityAt(const std::string& hostPath, FileIdentity& identity) {
  // The open asks for no data access and shares read, write and delete, so it takes nothing from
  // other handles. Backup semantics let it open a directory as well.
  OwnedHandle file(CreateFileW(WideName(hostPath).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.Valid() && IdentityOf(file.Get(), identity);
}

OVERLAPPED RewriteLockByte() {
  OVERLAPPED at{};
  // The two halves form the 64-bit offset 0x7FFFFFFFFFFFFFF0, and TryLock locks one byte there.
  at.Offset = 0xFFFFFFF0u;
  at.OffsetHigh = 0x7FFFFFFFu;
  return at;
}
