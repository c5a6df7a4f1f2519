#include "dos/SafeReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string DefaultTempPath(const std::string& target) {
  return DirectoryOf(target) + "/." + BaseName(target) + ".new";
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

// Root rewriting the game's files must not take them from the BBS's user. A process that
// may not give a file away keeps at least its group where it can.
void KeepOwner(int fd, const struct stat& original, const std::string& tempPath) {
  struct stat now;
  if (fstat(fd, &now) != 0) Fail(tempPath, fd, DosErrorFromErrno(errno, true));
  if (now.st_uid == original.st_uid && now.st_gid == original.st_gid) return;
  if (fchown(fd, original.st_uid, original.st_gid) == 0) return;
  if (errno != EPERM) Fail(tempPath, fd, DosErrorFromErrno(errno, true));
  if (now.st_gid == original.st_gid || fchown(fd, static_cast<uid_t>(-1), original.st_gid) == 0) return;
  if (errno != EPERM) Fail(tempPath, fd, DosErrorFromErrno(errno, true));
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
  const std::string named = HostPath(dosName);
  const std::string target = FinalHostTarget(named);
  // A named temporary file goes beside the final target too, or the rename could cross
  // file systems.
  std::string tempPath = tempDosName.empty() ? DefaultTempPath(target) : HostPath(tempDosName);
  if (!tempDosName.empty() && target != named) tempPath = DirectoryOf(target) + "/" + BaseName(tempPath);

  struct stat original;
  const bool existed = stat(target.c_str(), &original) == 0;
  if (existed && S_ISDIR(original.st_mode)) throw RuntimeError::FromErrno(EISDIR, true);
  if (IsReadOnlyFile(target)) throw RuntimeError(ErrorAccessDenied);

  // A leftover is removed, never written through: as a link planted by another user it
  // would lead root's write anywhere. The new file is private until it has the old one's
  // owner and bits.
  if (unlink(tempPath.c_str()) != 0 && errno != ENOENT) throw RuntimeError::FromErrno(errno, true);
  int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
  if (fd < 0) throw RuntimeError::FromErrno(errno, true);
  if (existed) {
    KeepOwner(fd, original, tempPath);
    // After the chown, which clears the set-id bits.
    if (fchmod(fd, original.st_mode & 07777) != 0) Fail(tempPath, fd, DosErrorFromErrno(errno, true));
  }
  WriteAll(fd, contents, tempPath);
  // A failed fsync is never retried: the data may be gone from the cache already.
  if (fsync(fd) != 0) Fail(tempPath, fd, DosErrorFromErrno(errno, true));
  if (close(fd) != 0) Fail(tempPath, -1, DosErrorFromErrno(errno, true));
  if (stillCurrent && !StillCurrent(stillCurrent, tempPath)) return false;
  if (rename(tempPath.c_str(), target.c_str()) != 0) Fail(tempPath, -1, DosErrorFromErrno(errno, true));

  int directory = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) throw RuntimeError::FromErrno(errno);
  const bool synced = fsync(directory) == 0;
  const int syncError = errno;
  close(directory);
  if (!synced) throw RuntimeError::FromErrno(syncError, true);
  return true;
}
