#include "dos/DosNames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "dos/DosNameText.h"
#include "dos/ProgramStop.h"
#include "dos/UpperCase.h"
#include "dos/windows/WindowsCalls.h"

// On Windows a DOS name is a real name: C:\LORD\3RDPARTY.DAT is that file, and the file
// system itself finds names without regard to case. FLUSHKO_DRIVES ("C=D:\BBS") maps the
// drives of a game that runs in DOSBox; without it each drive is itself.
namespace {

constexpr size_t MaxNameLength = 79;

struct Mount {
  char drive;
  std::string root;  // "D:\BBS" without a trailing backslash, or "D:\" at a drive's root
};

// "D:\BBS" from "d:/bbs/": backslashes, no trailing one but at a drive's root.
std::string CleanRoot(std::string_view path) {
  std::string root;
  for (char c : path) root.push_back(IsSlash(c) ? '\\' : c);
  while (root.size() > 3 && root.back() == '\\') root.pop_back();
  if (root.size() == 2 && root[1] == ':') root.push_back('\\');
  return root;
}

struct DriveTableText {
  std::vector<Mount> mounts;
  std::string badEntry;
  std::string fault;
};

// A root is a drive letter, a colon and a backslash (or slash): D:\BBS. A letter given twice
// would let the current directory and the names under it go to different directories.
std::string EntryFault(std::string_view entry, const std::vector<Mount>& mounts) {
  if (entry.size() < 5 || !IsDriveLetter(entry[0]) || entry[1] != '=' || !IsDriveLetter(entry[2]) || entry[3] != ':' ||
      !IsSlash(entry[4]))
    return "is not a drive letter, \"=\" and an absolute directory (as C=D:\\BBS)";
  for (const Mount& mount : mounts)
    if (mount.drive == UpperCaseChar(entry[0])) return std::string("names drive ") + mount.drive + ": a second time";
  return {};
}

DriveTableText ReadDriveTable() {
  DriveTableText table;
  const char* setting = std::getenv("FLUSHKO_DRIVES");
  std::string_view text = setting ? setting : "";
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find(';', start), text.size());
    std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    std::string fault = EntryFault(entry, table.mounts);
    if (fault.empty()) {
      table.mounts.push_back(Mount{UpperCaseChar(entry[0]), CleanRoot(entry.substr(2))});
    } else if (table.badEntry.empty()) {
      table.badEntry = entry;
      table.fault = fault;
    }
  }
  return table;
}

bool HasDriveTable() { return !ReadDriveTable().mounts.empty(); }

bool ReadWorkingDirectory(std::string& path) {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return false;
  std::wstring wide(length, L'\0');
  const DWORD got = GetCurrentDirectoryW(length, wide.data());
  if (got == 0 || got >= length) return false;
  wide.resize(got);
  path = CleanRoot(Utf8Name(wide));
  return true;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperCaseChar(x) == UpperCaseChar(y); });
}

// The part of path below root ("" for root itself), compared as Windows does: without case.
bool RelativeBelow(const std::string& path, const std::string& root, std::string& relative) {
  const std::string base = root.back() == '\\' ? root : root + "\\";
  if (SameText(path, root) || SameText(path, base)) {
    relative.clear();
    return true;
  }
  if (path.size() > base.size() && SameText(std::string_view(path).substr(0, base.size()), base)) {
    relative = path.substr(base.size());
    return true;
  }
  return false;
}

struct Location {
  char drive = 'C';
  std::string relative;  // names joined by backslashes
};

// Without a table a path with a drive letter is on that drive; a UNC path is on none.
std::optional<Location> LocationOf(const std::string& path) {
  const std::vector<Mount> mounts = ReadDriveTable().mounts;
  if (mounts.empty()) {
    if (path.size() < 3 || !IsDriveLetter(path[0]) || path[1] != ':' || path[2] != '\\') return std::nullopt;
    return Location{UpperCaseChar(path[0]), path.substr(3)};
  }
  std::optional<Location> best;
  size_t bestLength = 0;
  for (const Mount& mount : mounts) {
    std::string relative;
    if (RelativeBelow(path, mount.root, relative) && (!best || mount.root.size() > bestLength)) {
      best = Location{mount.drive, relative};
      bestLength = mount.root.size();
    }
  }
  return best;
}

Location CurrentLocation() {
  std::string cwd;
  if (!ReadWorkingDirectory(cwd)) return {};
  return LocationOf(cwd).value_or(Location{});
}

std::string Join(const std::string& root, const std::vector<std::string>& pieces) {
  std::string path = root;
  for (const std::string& piece : pieces) {
    if (path.back() != '\\') path.push_back('\\');
    path += piece;
  }
  return path;
}

bool IsDirectory(const std::string& path) {
  const DWORD attributes = HostAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct Resolved {
  std::string root;
  std::vector<std::string> pieces;
};

Resolved Resolve(std::string_view dosName) {
  // A cut name would be another file's: DOS finds no such path.
  if (dosName.size() > MaxNameLength) throw RuntimeError(ErrorPathNotFound);
  std::string name(dosName);
  Location here = CurrentLocation();
  char drive = here.drive;
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    drive = UpperCaseChar(name[0]);
    rest = std::string_view(name).substr(2);
  }
  Resolved resolved{DriveRoot(drive), {}};
  if (resolved.root.empty() || !IsDirectory(resolved.root)) throw RuntimeError(ErrorPathNotFound);
  bool fromRoot = !rest.empty() && IsSlash(rest[0]);
  if (!fromRoot && drive == here.drive) resolved.pieces = SplitPieces(here.relative);
  std::vector<std::string> asked = SplitPieces(rest);
  for (size_t i = 0; i < asked.size(); ++i) {
    const std::string& piece = asked[i];
    if (piece == ".") continue;
    if (piece == "..") {
      // DOS stops at the root; so do we, and never leave the drive's directory.
      if (!resolved.pieces.empty()) resolved.pieces.pop_back();
      continue;
    }
    bool last = i + 1 == asked.size();
    if (!last && !IsDirectory(Join(Join(resolved.root, resolved.pieces), {piece})))
      throw RuntimeError(ErrorPathNotFound);
    resolved.pieces.push_back(piece);
  }
  return resolved;
}

}  // namespace

std::string DriveRoot(char driveLetter) {
  const char letter = UpperCaseChar(driveLetter);
  const std::vector<Mount> mounts = ReadDriveTable().mounts;
  if (mounts.empty()) return IsDriveLetter(letter) ? std::string{letter, ':', '\\'} : std::string();
  for (const Mount& mount : mounts)
    if (mount.drive == letter) return mount.root;
  return {};
}

std::string HostPath(std::string_view dosName) {
  Resolved resolved = Resolve(dosName);
  return Join(resolved.root, resolved.pieces);
}

bool FileExists(std::string_view dosName) {
  if (dosName.empty()) return false;
  try {
    Resolved resolved = Resolve(dosName);
    const std::string path = Join(resolved.root, resolved.pieces);
    if (resolved.pieces.empty() || !HasWildcard(resolved.pieces.back()))
      return HostAttributes(path) != INVALID_FILE_ATTRIBUTES;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideName(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool any = false;
    do {
      const std::wstring entry = found.cFileName;
      any = entry != L"." && entry != L"..";
    } while (!any && FindNextFileW(search, &found));
    FindClose(search);
    return any;
  } catch (const RuntimeError&) {
    return false;
  }
}

namespace {
// The erase's own checks; the file's final host target when it may go.
std::string ErasableTarget(std::string_view dosName) {
  const std::string path = FinalHostTarget(HostPath(dosName));
  const DWORD attributes = HostAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) throw WindowsFailure(GetLastError());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw RuntimeError::FromErrno(EISDIR, true);
  if (IsReadOnlyFile(path)) throw RuntimeError(ErrorAccessDenied);  // DOS refuses; Windows would too
  return path;
}
}  // namespace

void CheckErasable(std::string_view dosName) { ErasableTarget(dosName); }

void EraseFile(std::string_view dosName) {
  const std::string path = ErasableTarget(dosName);
  if (!DeleteFileW(WideName(path).c_str())) throw WindowsFailure(GetLastError());
}

// The file a symbolic link leads to, as Windows itself resolves it; a missing file is its own
// target.
std::string FinalHostTarget(std::string hostPath) {
  const DWORD attributes = HostAttributes(hostPath);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return hostPath;
  OwnedHandle file(CreateFileW(WideName(hostPath).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return hostPath;  // a link to a file yet to be made
    throw WindowsFailure(error);
  }
  std::wstring final(MAX_PATH, L'\0');
  DWORD length =
      GetFinalPathNameByHandleW(file.Get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
  if (length >= final.size()) {
    final.resize(length + 1);
    length =
        GetFinalPathNameByHandleW(file.Get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
  }
  if (length == 0) throw WindowsFailure(GetLastError());
  final.resize(length);
  if (final.starts_with(L"\\\\?\\UNC\\")) final = L"\\\\" + final.substr(8);
  else if (final.starts_with(L"\\\\?\\")) final = final.substr(4);
  return Utf8Name(final);
}

// The DOS attribute itself; Windows refuses an administrator's write to such a file as well.
bool IsReadOnlyFile(const std::string& hostPath) {
  const DWORD attributes = HostAttributes(hostPath);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
}

void RenameFile(std::string_view fromName, std::string_view toName) {
  std::string from = HostPath(fromName);
  std::string to = HostPath(toName);
  if (HostAttributes(from) == INVALID_FILE_ATTRIBUTES) throw WindowsFailure(GetLastError());
  if (HostAttributes(to) != INVALID_FILE_ATTRIBUTES)
    throw RuntimeError(ErrorAccessDenied);  // DOS never renames over a file
  if (!MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), MOVEFILE_WRITE_THROUGH))
    throw WindowsFailure(GetLastError());
}

std::string CurrentDirectory() {
  Location here = CurrentLocation();
  std::string name{here.drive, ':', '\\'};
  for (char c : here.relative) name.push_back(c == '/' ? '\\' : UpperCaseChar(c));
  return name;
}

StartRefusal CheckDriveTable() {
  DriveTableText table = ReadDriveTable();
  if (!table.badEntry.empty())
    return {1, "flushcfg: the FLUSHKO_DRIVES entry \"" + table.badEntry + "\" " + table.fault};
  std::string cwd;
  if (!ReadWorkingDirectory(cwd))
    return {ErrorPathNotFound,
            "flushcfg: the working directory cannot be read (Windows error " + std::to_string(GetLastError()) + ")"};
  if (LocationOf(cwd)) return {};
  if (!HasDriveTable())
    return {ErrorPathNotFound, "flushcfg: the working directory " + cwd + " has no drive letter; run it from a drive"};
  std::string drives;
  for (const Mount& mount : table.mounts)
    drives += (drives.empty() ? "" : ";") + std::string{mount.drive, '='} + mount.root;
  return {ErrorPathNotFound,
          "flushcfg: the working directory " + cwd + " lies on none of the drives " + drives + " (FLUSHKO_DRIVES)"};
}
