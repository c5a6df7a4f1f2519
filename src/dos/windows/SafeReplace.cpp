#include "dos/SafeReplace.h"

#include <algorithm>
#include <string>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"
#include "dos/windows/WindowsCalls.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash == 2 ? 3 : slash);
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

std::string Beside(const std::string& target, const std::string& name) {
  const std::string directory = DirectoryOf(target);
  return directory + (directory.back() == '\\' ? "" : "\\") + name;
}

// Unique to this process, so two copies of the program never write one temporary file.
std::string DefaultTempPath(const std::string& target) {
  return Beside(target, "~" + BaseName(target) + "." + std::to_string(GetCurrentProcessId()) + ".new");
}

[[noreturn]] void Fail(const std::string& tempPath, OwnedHandle& file, int code) {
  file.Close();
  DeleteFileW(WideName(tempPath).c_str());
  throw RuntimeError(code);
}

void WriteAll(OwnedHandle& file, std::string_view contents, const std::string& tempPath) {
  while (!contents.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file.Get(), contents.data(), chunk, &written, nullptr))
      Fail(tempPath, file, DosErrorFromWindows(GetLastError(), true));
    if (written == 0) Fail(tempPath, file, ErrorDiskFull);
    contents.remove_prefix(written);
  }
}

bool StillCurrent(const std::function<bool()>& stillCurrent, const std::string& tempPath) {
  bool current = false;
  try {
    current = stillCurrent();
  } catch (const RuntimeError&) {
    DeleteFileW(WideName(tempPath).c_str());
    throw;
  }
  if (!current) DeleteFileW(WideName(tempPath).c_str());
  return current;
}

// The attributes a sysop gives the game's files (hidden, system, archive) stay with the name.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The new file takes the old one's place in one step: ReplaceFileW keeps the old one's
// security and times of creation; where there is no old file a write-through move.
void PutInPlace(const std::string& tempPath, const std::string& target, bool existed) {
  const std::wstring temp = WideName(tempPath);
  const std::wstring wideTarget = WideName(target);
  if (existed && ReplaceFileW(wideTarget.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return;
  const DWORD replaceError = existed ? GetLastError() : ERROR_FILE_NOT_FOUND;
  // A target gone meanwhile is simply created; any other failure leaves the old file.
  if (replaceError == ERROR_FILE_NOT_FOUND &&
      MoveFileExW(temp.c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return;
  const DWORD error = replaceError == ERROR_FILE_NOT_FOUND ? GetLastError() : replaceError;
  DeleteFileW(temp.c_str());
  throw RuntimeError(DosErrorFromWindows(error, true));
}

}  // namespace

bool ReplaceFileSafely(std::string_view dosName, std::string_view contents, std::string_view tempDosName,
                       const std::function<bool()>& stillCurrent) {
  const std::string named = HostPath(dosName);
  const std::string target = FinalHostTarget(named);
  std::string tempPath = tempDosName.empty() ? DefaultTempPath(target) : HostPath(tempDosName);
  if (!tempDosName.empty() && target != named) tempPath = Beside(target, BaseName(tempPath));

  const DWORD original = HostAttributes(target);
  const bool existed = original != INVALID_FILE_ATTRIBUTES;
  if (existed && (original & FILE_ATTRIBUTE_DIRECTORY)) throw RuntimeError(ErrorAccessDenied);
  // The read-only attribute is DOS's own: an administrator is refused as well.
  if (IsReadOnlyFile(target)) throw RuntimeError(ErrorAccessDenied);

  const std::wstring temp = WideName(tempPath);
  if (!DeleteFileW(temp.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
    throw RuntimeError(DosErrorFromWindows(GetLastError(), true));
  OwnedHandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw RuntimeError(DosErrorFromWindows(GetLastError(), true));
  WriteAll(file, contents, tempPath);
  // A failed flush is never retried: the data may be gone from the cache already.
  if (!FlushFileBuffers(file.Get())) Fail(tempPath, file, DosErrorFromWindows(GetLastError(), true));
  if (!file.Close()) Fail(tempPath, file, DosErrorFromWindows(GetLastError(), true));
  if (stillCurrent && !StillCurrent(stillCurrent, tempPath)) return false;
  PutInPlace(tempPath, target, existed);
  if (existed && (original & KeptAttributes)) SetFileAttributesW(WideName(target).c_str(), original & KeptAttributes);
  return true;
}
