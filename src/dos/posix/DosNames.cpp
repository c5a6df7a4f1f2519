#include "dos/DosNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "dos/DosNameText.h"
#include "dos/ProgramStop.h"
#include "dos/UpperCase.h"

namespace {

constexpr size_t MaxNameLength = 79;

struct Mount {
  char drive;
  std::string root;  // host directory, no trailing slash unless it is "/"
};

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// FLUSHKO_DRIVES as read: the drives, and the first entry that names none, with the reason.
struct DriveTableText {
  std::vector<Mount> mounts;
  std::string badEntry;
  std::string fault;
};

// Why one entry is no drive ("" when it is one); a letter given twice would let the current
// directory and the names under it go to different directories.
std::string EntryFault(std::string_view entry, const std::vector<Mount>& mounts) {
  if (entry.size() < 3 || !IsDriveLetter(entry[0]) || entry[1] != '=' || entry[2] != '/')
    return "is not a drive letter, \"=\" and an absolute directory (as C=/srv/bbs)";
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
    if (entry.empty()) continue;  // ";;" or a trailing ";" names no drive and does no harm
    std::string fault = EntryFault(entry, table.mounts);
    if (fault.empty()) {
      table.mounts.push_back(Mount{UpperCaseChar(entry[0]), WithoutTrailingSlash(std::string(entry.substr(2)))});
    } else if (table.badEntry.empty()) {
      table.badEntry = entry;
      table.fault = fault;
    }
  }
  return table;
}

// The drives in use; a table that names none leaves the default, C: = /. Start-up refuses a
// malformed table before anything reads this.
std::vector<Mount> DriveTable() {
  std::vector<Mount> mounts = ReadDriveTable().mounts;
  if (mounts.empty()) mounts.push_back(Mount{'C', "/"});
  return mounts;
}

bool ReadWorkingDirectory(std::string& path) {
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer)) return false;
  path = buffer;
  return true;
}

std::string HostWorkingDirectory() {
  std::string path;
  return ReadWorkingDirectory(path) ? path : "/";
}

// The part of path below root ("" for root itself); false when path lies outside.
bool RelativeBelow(const std::string& path, const std::string& root, std::string& relative) {
  if (root == "/") {
    relative = path.substr(1);
    return true;
  }
  if (path == root) {
    relative.clear();
    return true;
  }
  if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/') {
    relative = path.substr(root.size() + 1);
    return true;
  }
  return false;
}

// The mount holding the working directory (the longest one), and the path below it.
struct Location {
  char drive = 'C';
  std::string relative;  // host names joined by '/'
};

// The root as the host resolves it, for matching against getcwd, which reports the real
// directory: a root reached through a symbolic link would otherwise hold nothing.
std::string ResolvedRoot(const std::string& root) {
  char resolved[PATH_MAX];
  return realpath(root.c_str(), resolved) ? std::string(resolved) : root;
}

std::optional<Location> LocationOf(const std::string& path) {
  std::optional<Location> best;
  size_t bestLength = 0;
  for (const Mount& mount : DriveTable()) {
    for (const std::string& root : {mount.root, ResolvedRoot(mount.root)}) {
      std::string relative;
      if (RelativeBelow(path, root, relative) && (!best || root.size() > bestLength)) {
        best = Location{mount.drive, relative};
        bestLength = root.size();
      }
    }
  }
  return best;
}

// Start-up refuses a working directory outside every drive; C:\ stands in should it move away.
Location CurrentLocation() { return LocationOf(HostWorkingDirectory()).value_or(Location{}); }

std::string Join(const std::string& root, const std::vector<std::string>& pieces) {
  std::string path = root;
  for (const std::string& piece : pieces) {
    if (path.back() != '/') path.push_back('/');
    path += piece;
  }
  return path;
}

// The entry of directory that matches name without regard to case: the exact spelling
// first, else the first in sorted order. Empty when there is none.
std::string MatchEntry(const std::string& directory, const std::string& name) {
  DIR* dir = opendir(directory.c_str());
  if (!dir) return {};
  std::vector<std::string> matches;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) matches.push_back(entry->d_name);
  }
  closedir(dir);
  if (matches.empty()) return {};
  if (std::find(matches.begin(), matches.end(), name) != matches.end()) return name;
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct Resolved {
  std::string root;
  std::vector<std::string> pieces;  // host spelling; the last one may not exist yet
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
  // A drive whose host directory is missing holds no path, as a drive the table lacks.
  if (resolved.root.empty() || !IsDirectory(resolved.root)) throw RuntimeError(ErrorPathNotFound);
  bool fromRoot = !rest.empty() && IsSlash(rest[0]);
  if (!fromRoot && drive == here.drive) resolved.pieces = SplitPieces(here.relative);
  std::vector<std::string> asked = SplitPieces(rest);
  for (size_t i = 0; i < asked.size(); ++i) {
    const std::string& piece = asked[i];
    if (piece == ".") continue;
    if (piece == "..") {
      // DOS stops at the root; so do we, and never leave the drive's host directory.
      if (!resolved.pieces.empty()) resolved.pieces.pop_back();
      continue;
    }
    std::string directory = Join(resolved.root, resolved.pieces);
    std::string match = MatchEntry(directory, piece);
    bool last = i + 1 == asked.size();
    if (!last && (match.empty() || !IsDirectory(Join(directory, {match})))) throw RuntimeError(ErrorPathNotFound);
    resolved.pieces.push_back(match.empty() ? piece : match);
  }
  return resolved;
}

}  // namespace

std::string DriveRoot(char driveLetter) {
  for (const Mount& mount : DriveTable())
    if (mount.drive == UpperCaseChar(driveLetter)) return mount.root;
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
    if (resolved.pieces.empty()) return IsDirectory(resolved.root);
    std::string last = resolved.pieces.back();
    if (!HasWildcard(last)) {
      struct stat info;
      return stat(Join(resolved.root, resolved.pieces).c_str(), &info) == 0;
    }
    resolved.pieces.pop_back();
    DIR* dir = opendir(Join(resolved.root, resolved.pieces).c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.' && (!entry->d_name[1] || (entry->d_name[1] == '.' && !entry->d_name[2]))) continue;
      if (fnmatch(last.c_str(), entry->d_name, FNM_CASEFOLD) == 0) {
        found = true;
        break;
      }
    }
    closedir(dir);
    return found;
  } catch (const RuntimeError&) {
    return false;
  }
}

namespace {
// The erase's own checks; the file's final host target when it may go.
std::string ErasableTarget(std::string_view dosName) {
  const std::string path = FinalHostTarget(HostPath(dosName));
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) throw RuntimeError::FromErrno(errno);
  if (S_ISDIR(info.st_mode)) throw RuntimeError::FromErrno(EISDIR);
  if (IsReadOnlyFile(path)) throw RuntimeError(ErrorAccessDenied);
  // Erasing takes the right to change the directory.
  const std::string directory = path.substr(0, std::max<size_t>(path.rfind('/'), 1));
  if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) throw RuntimeError::FromErrno(errno);
  return path;
}
}  // namespace

void CheckErasable(std::string_view dosName) { ErasableTarget(dosName); }

void EraseFile(std::string_view dosName) {
  const std::string path = ErasableTarget(dosName);
  if (unlink(path.c_str()) != 0) throw RuntimeError::FromErrno(errno);
}

std::string FinalHostTarget(std::string path) {
  constexpr int MostLinks = 40;  // as the kernel's own limit
  for (int hop = 0; hop < MostLinks; ++hop) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) throw RuntimeError::FromErrno(errno);
    link.resize(static_cast<size_t>(length));
    path = link.starts_with('/') ? link : path.substr(0, path.rfind('/') + 1) + link;
  }
  throw RuntimeError::FromErrno(ELOOP);
}

bool IsReadOnlyFile(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && (info.st_mode & 0222) == 0;
}

void RenameFile(std::string_view fromName, std::string_view toName) {
  std::string from = HostPath(fromName);
  std::string to = HostPath(toName);
  struct stat info;
  if (lstat(from.c_str(), &info) != 0) throw RuntimeError::FromErrno(errno);
  if (lstat(to.c_str(), &info) == 0) throw RuntimeError(ErrorAccessDenied);  // DOS never renames over a file
  if (std::rename(from.c_str(), to.c_str()) != 0) throw RuntimeError::FromErrno(errno);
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
    return {ErrorPathNotFound, std::string("flushcfg: the working directory cannot be read: ") + std::strerror(errno)};
  if (LocationOf(cwd)) return {};
  std::string drives;
  for (const Mount& mount : DriveTable())
    drives += (drives.empty() ? "" : ";") + std::string{mount.drive, '='} + mount.root;
  return {ErrorPathNotFound,
          "flushcfg: the working directory " + cwd + " lies on none of the drives " + drives + " (FLUSHKO_DRIVES)"};
}
