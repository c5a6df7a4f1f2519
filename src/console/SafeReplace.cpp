/*
 * Replaces a file's contents as one step. The contents go to a temporary file, by default beside
 * the target, which takes the target's permission bits and is fsynced and closed. It is then
 * renamed over the target, and the directory is fsynced so that the rename lasts. An optional
 * stillCurrent callback decides just before the rename. A failure before the rename removes the
 * temporary file and throws RuntimeError with a DOS code.
 */
#include "console/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/DosNames.h"
#include "console/ProgramStop.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // A target at the root, "/X", gives "/" rather than an empty path.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string DefaultTempPath(const std::string& target) {
  size_t slash = target.rfind('/');
  // Example: /games/DATA.DAT becomes /games/.DATA.DAT.new; with no slash, npos + 1 wraps to 0 and
  // the bare name gets the dot and suffix.
  return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".new";
}

// Removes the temporary file and stops with the code of the failed step.
[[noreturn]] void Fail(const std::string& tempPath, int fd, int code) {
  if (fd >= 0) close(fd);
  unlink(tempPath.c_str());
  throw RuntimeError(code);
}

void WriteAll(int fd, std::string_view contents, const std::string& tempPath) {
  while (!contents.empty()) {
    ssize_t written = write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(tempPath, fd, DosErrorFromErrno(errno, true));
    }
    if (written == 0) Fail(tempPath, fd, ErrorDiskFull);
    contents.remove_prefix(static_cast<size_t>(written));
  }
}

// The caller's last look at the target before the rename; the temporary file goes when it
// says no, and when the look itself fails.
bool StillCurrent(const std::function<bool()>& stillCurrent, const std::string& tempPath) {
  bool current = false;
  try {
    current = stillCurrent();
  } catch (const RuntimeError&) {
    unlink(tempPath.c_str());
    throw;
  }
  if (!current) unlink(tempPath.c_str());
  return current;
}

}  // namespace

bool ReplaceFileSafely(std::string_view dosName, std::string_view contents, std::string_view tempDosName,
                       const std::function<bool()>& stillCurrent) {
  const std::string target = HostPath(dosName);
  const std::string tempPath = tempDosName.empty() ? DefaultTempPath(target) : HostPath(tempDosName);

  struct stat original;
  const bool existed = stat(target.c_str(), &original) == 0;
  // A directory target is refused before any file is made.
  if (existed && S_ISDIR(original.st_mode)) throw RuntimeError(ErrorAccessDenied);

  int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw RuntimeError(DosErrorFromErrno(errno, true));
  // The target keeps its permission bits; a new target gets 0666 less the umask.
  if (existed && fchmod(fd, original.st_mode & 07777) != 0) Fail(tempPath, fd, DosErrorFromErrno(errno, true));
  WriteAll(fd, contents, tempPath);
  // A failed fsync is never retried: the data may be gone from the cache already.
  if (fsync(fd) != 0) Fail(tempPath, fd, DosErrorFromErrno(errno, true));
  // The descriptor is already released here, so Fail gets -1.
  if (close(fd) != 0) Fail(tempPath, -1, DosErrorFromErrno(errno, true));
  // A false return leaves the target untouched and the temporary file removed.
  if (stillCurrent && !StillCurrent(stillCurrent, tempPath)) return false;
  // The rename swaps the file in one step, so readers see either the old contents or the new.
  if (rename(tempPath.c_str(), target.c_str()) != 0) Fail(tempPath, -1, DosErrorFromErrno(errno, true));

  int directory = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) throw RuntimeError(DosErrorFromErrno(errno));
  const bool synced = fsync(directory) == 0;
  // errno is saved because close may change it.
  const int syncError = errno;
  close(directory);
  // This failure comes after the rename: the new contents are already in place.
  if (!synced) throw RuntimeError(DosErrorFromErrno(syncError, true));
  return true;
}
