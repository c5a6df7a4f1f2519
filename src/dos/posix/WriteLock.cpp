#include "dos/WriteLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>
#include <vector>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"

namespace {

int lockWaitLimitMs = 0;
constexpr int LockPollMs = 50;  // how often a limited wait looks at the clock

struct FileId {
  unsigned long long device, inode;
  bool operator==(const FileId&) const = default;
};
// The files this process holds a lock on: a nested lock on the same file must not wait for
// its own process, as a second open-file-description lock would.
std::vector<FileId> heldFiles;

FileId IdOf(const struct stat& info) {
  return FileId{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

bool IsHeld(FileId id) {
  for (const FileId& held : heldFiles)
    if (held == id) return true;
  return false;
}

void Forget(FileId id) {
  for (auto it = heldFiles.begin(); it != heldFiles.end(); ++it)
    if (*it == id) {
      heldFiles.erase(it);
      return;
    }
}

// What opening the file for writing would refuse, before anything waits or is written: the
// read-only attribute (root too), and what the running user may not write.
void CheckWritable(const std::string& path, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) throw RuntimeError::FromErrno(EISDIR, true);
  if (!S_ISREG(info.st_mode)) throw RuntimeError(ErrorAccessDenied);
  if (IsReadOnlyFile(path)) throw RuntimeError(ErrorAccessDenied);
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) throw RuntimeError::FromErrno(errno, true);
}

struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // past the end too, so that nobody appends meanwhile
  return lock;
}

bool LocksUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

void IgnoreAlarm(int) {}

// Interrupts a blocked fcntl now and then (SIGALRM without SA_RESTART), so that a limited
// wait can look at the clock; everything is put back as it was.
class WakeUps {
 public:
  WakeUps() {
    struct sigaction wake {};
    wake.sa_handler = IgnoreAlarm;
    sigemptyset(&wake.sa_mask);
    sigaction(SIGALRM, &wake, &previousAction_);
    const itimerval every{{0, LockPollMs * 1000}, {0, LockPollMs * 1000}};
    setitimer(ITIMER_REAL, &every, &previousTimer_);
  }
  ~WakeUps() {
    setitimer(ITIMER_REAL, &previousTimer_, nullptr);
    sigaction(SIGALRM, &previousAction_, nullptr);
  }
  WakeUps(const WakeUps&) = delete;
  WakeUps& operator=(const WakeUps&) = delete;

 private:
  struct sigaction previousAction_ {};
  itimerval previousTimer_{};
};

// The wait is spent blocked in fcntl on the file: FindFileHolders knows such a process as a
// writer queued behind this one, not as a game node holding the file open.
void WaitForWriteLock(int fd, std::string_view name) {
  struct flock lock = WholeFile(F_WRLCK);
  if (lockWaitLimitMs <= 0) {
    while (fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
      if (errno == EINTR) continue;
      if (LocksUnsupported(errno)) return;
      throw RuntimeError::FromErrno(errno);
    }
    return;
  }
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockWaitLimitMs);
  const WakeUps wakeUps;
  while (fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
    if (LocksUnsupported(errno)) return;
    if (errno != EINTR) throw RuntimeError::FromErrno(errno);
    if (std::chrono::steady_clock::now() >= giveUp) throw FileBusy(std::string(name));
  }
}

}  // namespace

void LimitWriteLockWait(int milliseconds) { lockWaitLimitMs = milliseconds; }

WriteLock WriteLock::OnHostPath(const std::string& hostPath, std::string_view name) {
  WriteLock lock;
  lock.target_ = FinalHostTarget(hostPath);
  for (;;) {
    struct stat named;
    if (stat(lock.target_.c_str(), &named) != 0) {
      if (errno == ENOENT) return lock;
      throw RuntimeError::FromErrno(errno);
    }
    CheckWritable(lock.target_, named);
    const FileId id = IdOf(named);
    lock.device_ = id.device;
    lock.inode_ = id.inode;
    if (IsHeld(id)) {
      lock.shared_ = true;
      return lock;
    }
    // Non-blocking, as a file that became a FIFO meanwhile must not stop the program here.
    const int fd = open(lock.target_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
      if (errno == ENOENT || errno == ELOOP) continue;  // replaced or removed meanwhile
      throw RuntimeError::FromErrno(errno, true);
    }
    lock.fd_ = fd;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !(IdOf(opened) == id)) {
      lock.Release();
      continue;
    }
    WaitForWriteLock(fd, name);
    // The writer waited for may have replaced the file: the lock must hold the one at the name.
    if (lock.StillAtName()) {
      heldFiles.push_back(id);
      return lock;
    }
    lock.Release();
  }
}

bool WriteLock::StillAtName() const {
  struct stat named;
  if (stat(target_.c_str(), &named) != 0) return errno == ENOENT && fd_ < 0 && !shared_;
  if (fd_ < 0 && !shared_) return false;
  return IdOf(named) == FileId{device_, inode_};
}

void WriteLock::Release() {
  shared_ = false;
  if (fd_ < 0) return;
  Forget(FileId{device_, inode_});
  // Closing the only descriptor of the description releases its lock.
  close(std::exchange(fd_, -1));
}
