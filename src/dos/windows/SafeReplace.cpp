#include "dos/SafeReplace.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"
#include "dos/windows/WindowsCalls.h"

namespace {

constexpr int TempNameTries = 100;

// The attributes a sysop gives the game's files (hidden, system, archive) stay with the name.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A host path may be relative (an output file named on the command line).
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Beside(const std::string& target, const std::string& name) {
  const std::string directory = DirectoryOf(target);
  return directory + (directory.back() == '\\' || directory.back() == '/' ? "" : "\\") + name;
}

// ".FPLYRS.DAT.1234.9f3a0c21": hidden, beside the target, this process's own.
std::string TempPathFor(const std::string& target) {
  char suffix[40];
  const auto tick = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::snprintf(suffix, sizeof suffix, ".%lu.%08x", GetCurrentProcessId(), tick * 2654435761u);
  return Beside(target, "." + BaseName(target) + suffix);
}

// Created exclusively: a name some other process took is never written through.
int CreateTempFile(const std::string& target, std::string& tempPath) {
  for (int attempt = 0; attempt < TempNameTries; ++attempt) {
    tempPath = TempPathFor(target);
    HANDLE file =
        CreateFileW(WideName(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
      if (fd >= 0) return fd;
      CloseHandle(file);
      DeleteFileW(WideName(tempPath).c_str());
      tempPath.clear();
      throw RuntimeError(ErrorTooManyFiles);
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      tempPath.clear();
      throw WindowsFailure(error, true);
    }
  }
  tempPath.clear();
  throw RuntimeError(ErrorAccessDenied);
}

// The new file takes the old one's place in one step: ReplaceFileW keeps the old one's
// security and creation time; where there is no old file, a write-through move. A game that
// holds the old file open without letting it be deleted makes this fail (error 5): the old
// file stays.
DWORD PutInPlace(const std::string& tempPath, const std::string& target) {
  const std::wstring temp = WideName(tempPath);
  const std::wstring wideTarget = WideName(target);
  const DWORD original = GetFileAttributesW(wideTarget.c_str());
  if (original != INVALID_FILE_ATTRIBUTES &&
      ReplaceFileW(wideTarget.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    SetFileAttributesW(wideTarget.c_str(),
                       (original & KeptAttributes) ? original & KeptAttributes : FILE_ATTRIBUTE_NORMAL);
    return 0;
  }
  const DWORD replaceError = original == INVALID_FILE_ATTRIBUTES ? ERROR_FILE_NOT_FOUND : GetLastError();
  if (replaceError != ERROR_FILE_NOT_FOUND) return replaceError;
  if (!MoveFileExW(temp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return GetLastError();
  SetFileAttributesW(wideTarget.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  return 0;
}

}  // namespace

SafeReplacement SafeReplacement::BeginHostPath(const std::string& hostPath, std::string_view name) {
  SafeReplacement replacement;
  replacement.lock_ = WriteLock::OnHostPath(hostPath, name);
  replacement.target_ = FinalHostTarget(hostPath);
  const DWORD original = HostAttributes(replacement.target_);
  if (original != INVALID_FILE_ATTRIBUTES && (original & FILE_ATTRIBUTE_DIRECTORY))
    throw RuntimeError::FromErrno(EISDIR, true);
  // The read-only attribute is DOS's own: an administrator is refused as well.
  if (IsReadOnlyFile(replacement.target_)) throw RuntimeError(ErrorAccessDenied);
  replacement.fd_ = CreateTempFile(replacement.target_, replacement.tempPath_);
  return replacement;
}

void SafeReplacement::Discard() noexcept {
  if (fd_ >= 0) _close(std::exchange(fd_, -1));
  if (!tempPath_.empty()) DeleteFileW(WideName(std::exchange(tempPath_, {})).c_str());
}

void SafeReplacement::WriteOut(std::string_view rest) {
  while (!rest.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(rest.size(), 1u << 30));
    if (!WriteFile(HandleOf(fd_), rest.data(), piece, &written, nullptr)) Fail(WindowsFailure(GetLastError(), true));
    if (written == 0) Fail(RuntimeError(ErrorDiskFull));
    rest.remove_prefix(written);
  }
}

bool SafeReplacement::Commit(const std::function<bool()>& stillCurrent) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  Flush();
  // A failed flush is never retried: the data may be gone from the cache already.
  if (!FlushFileBuffers(HandleOf(fd_))) Fail(WindowsFailure(GetLastError(), true));
  if (_close(std::exchange(fd_, -1)) != 0) Fail(RuntimeError(ErrorAccessDenied));
  if (stillCurrent && !stillCurrent()) {
    DeleteFileW(WideName(std::exchange(tempPath_, {})).c_str());
    return false;
  }
  if (const DWORD error = PutInPlace(tempPath_, target_)) Fail(WindowsFailure(error, true));
  tempPath_.clear();
  lock_.Release();
  return true;
}
