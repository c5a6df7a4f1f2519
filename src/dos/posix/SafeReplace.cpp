#include "dos/SafeReplace.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

#include "dos/DosNames.h"
#include "dos/HostFile.h"
#include "dos/ProgramStop.h"

namespace {

constexpr int TempNameTries = 100;

// A host path may be relative (an output file named on the command line).
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

unsigned RandomPart() {
  unsigned value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
  return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// ".FPLYRS.DAT.1234.9f3a0c21": hidden, beside the target, this process's own.
std::string TempPathFor(const std::string& target) {
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%ld.%08x", static_cast<long>(getpid()), RandomPart());
  return DirectoryOf(target) + "/." + BaseName(target) + suffix;
}

// Created exclusively: a name some other process took, or a link planted there, is never
// written through; another name is drawn instead.
int CreateTempFile(const std::string& target, bool existed, std::string& tempPath) {
  for (int attempt = 0; attempt < TempNameTries; ++attempt) {
    tempPath = TempPathFor(target);
    const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      tempPath.clear();
      // The target's directory is missing: DOS says "path not found" for a file made there.
      if (errno == ENOENT) throw RuntimeError::FromErrnoAs(ErrorPathNotFound, ENOENT);
      throw RuntimeError::FromErrno(errno, true);
    }
  }
  tempPath.clear();
  throw RuntimeError(ErrorAccessDenied);
}

// Root rewriting the game's files must not take them from the BBS's user. A process that
// may not give a file away keeps at least its group where it can. Returns an errno, 0 done.
int KeepOwner(int fd, const struct stat& original) {
  struct stat now;
  if (fstat(fd, &now) != 0) return errno;
  if (now.st_uid == original.st_uid && now.st_gid == original.st_gid) return 0;
  if (fchown(fd, original.st_uid, original.st_gid) == 0) return 0;
  if (errno != EPERM) return errno;
  if (now.st_gid == original.st_gid || fchown(fd, static_cast<uid_t>(-1), original.st_gid) == 0) return 0;
  return errno == EPERM ? 0 : errno;
}

void SyncDirectory(const std::string& directoryPath) {
  const int directory = open(directoryPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) throw RuntimeError::FromErrno(errno);
  const bool synced = fsync(directory) == 0;
  const int syncError = errno;
  close(directory);
  if (!synced) throw RuntimeError::FromErrno(syncError, true);
}

}  // namespace

SafeReplacement SafeReplacement::BeginHostPath(const std::string& hostPath, std::string_view name) {
  SafeReplacement replacement;
  replacement.lock_ = WriteLock::OnHostPath(hostPath, name);
  replacement.target_ = FinalHostTarget(hostPath);
  struct stat original;
  const bool existed = stat(replacement.target_.c_str(), &original) == 0;
  if (existed && S_ISDIR(original.st_mode)) throw RuntimeError::FromErrno(EISDIR, true);
  if (existed && !S_ISREG(original.st_mode)) throw RuntimeError(ErrorAccessDenied);
  replacement.fd_ = CreateTempFile(replacement.target_, existed, replacement.tempPath_);
  if (existed) {
    // The new file is private until it has the old one's owner and bits; the bits after
    // the chown, which clears the set-id bits.
    if (const int error = KeepOwner(replacement.fd_, original)) replacement.Fail(RuntimeError::FromErrno(error, true));
    if (fchmod(replacement.fd_, original.st_mode & 07777) != 0) replacement.Fail(RuntimeError::FromErrno(errno, true));
  }
  return replacement;
}

void SafeReplacement::Discard() noexcept {
  if (fd_ >= 0) close(std::exchange(fd_, -1));
  if (!tempPath_.empty()) unlink(std::exchange(tempPath_, {}).c_str());
}

void SafeReplacement::WriteOut(std::string_view rest) {
  if (const int code = WriteAllTo(fd_, rest); code != 0) Fail(RuntimeError::FromErrnoAs(code, errno));
}

bool SafeReplacement::Commit(const std::function<bool()>& stillCurrent) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  Flush();
  // A failed fsync is never retried: the data may be gone from the cache already.
  if (fsync(fd_) != 0) Fail(RuntimeError::FromErrno(errno, true));
  if (close(std::exchange(fd_, -1)) != 0) Fail(RuntimeError::FromErrno(errno, true));
  // The caller's last look at the target; when it says no, or the look itself fails, the
  // destructor removes the temporary file.
  if (stillCurrent && !stillCurrent()) {
    unlink(std::exchange(tempPath_, {}).c_str());
    return false;
  }
  if (rename(tempPath_.c_str(), target_.c_str()) != 0) Fail(RuntimeError::FromErrno(errno, true));
  tempPath_.clear();
  SyncDirectory(DirectoryOf(target_));
  lock_.Release();
  return true;
}
