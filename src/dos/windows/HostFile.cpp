#include "dos/HostFile.h"

#include <io.h>

#include <algorithm>
#include <cerrno>

#include "dos/ProgramStop.h"
#include "dos/windows/WindowsCalls.h"

namespace {

// The callers give the system's reason through errno, as on Unix: the errno that stands for
// each DOS code is set beside it.
int Failed(DWORD error, bool writing = false);

// A directory opened as a file: access denied, and "is a directory" as Unix says.
int FailedAt(const std::string& hostPath, DWORD error, bool writing = false) {
  const DWORD attributes = HostAttributes(hostPath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EISDIR;
    return ErrorAccessDenied;
  }
  return Failed(error, writing);
}

int Failed(DWORD error, bool writing) {
  // A host path's missing directory is "not found", as the Unix twin reports it: the DOS
  // names have told a missing directory apart before a host path is made.
  if (error == ERROR_PATH_NOT_FOUND) error = ERROR_FILE_NOT_FOUND;
  const int code = DosErrorFromWindows(error, writing);
  switch (code) {
    case ErrorFileNotFound: errno = ENOENT; break;
    case ErrorPathNotFound: errno = ENOTDIR; break;
    case ErrorTooManyFiles: errno = EMFILE; break;
    case ErrorDiskFull: errno = ENOSPC; break;
    case ErrorWriteProtected: errno = EROFS; break;
    case ErrorFileNotOpen: errno = EBADF; break;
    case ErrorDriveNotReady: errno = EIO; break;
    default: errno = EACCES; break;
  }
  return code;
}

}  // namespace

// Descriptors are the C runtime's, in binary mode (standard input and output are made so);
// whole files go through Windows handles, shared as the game shares them.
int ReadAllFrom(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const int got = _read(fd, buffer, sizeof buffer);
    if (got < 0) return DosErrorFromErrno(errno);
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

int WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const unsigned piece = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30));
    const int written = _write(fd, bytes.data(), piece);
    if (written < 0) return DosErrorFromErrno(errno, true);
    if (written == 0) return ErrorDiskFull;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int ReadHostFile(const std::string& hostPath, std::string& bytes) {
  bytes.clear();
  OwnedHandle file(CreateFileW(WideName(hostPath).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return FailedAt(hostPath, GetLastError());
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) return Failed(GetLastError());
    if (got == 0) return 0;
    bytes.append(buffer, got);
  }
}

int WriteHostFile(const std::string& hostPath, std::string_view bytes) {
  OwnedHandle file(CreateFileW(WideName(hostPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return FailedAt(hostPath, GetLastError(), true);
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file.Get(), bytes.data(), piece, &written, nullptr)) return Failed(GetLastError(), true);
    if (written == 0) {
      errno = ENOSPC;
      return ErrorDiskFull;
    }
    bytes.remove_prefix(written);
  }
  return file.Close() ? 0 : Failed(GetLastError(), true);
}
