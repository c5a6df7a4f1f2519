#include "dos/HostFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dos/ProgramStop.h"

namespace {

// Closes fd and gives the first failure: the one before the close, else the close's own.
// errno is left as the failure's own, for a caller that gives the system's reason.
int CloseAfter(int fd, int failure, bool writing) {
  const int failureErrno = errno;
  if (close(fd) != 0 && failure == 0) return DosErrorFromErrno(errno, writing);
  errno = failureErrno;
  return failure;
}

}  // namespace

int ReadAllFrom(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return DosErrorFromErrno(errno);
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

int WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return DosErrorFromErrno(errno, true);
    if (written == 0) {
      errno = 0;
      return ErrorDiskFull;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

int ReadHostFile(const std::string& hostPath, std::string& bytes) {
  bytes.clear();
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  return CloseAfter(fd, ReadAllFrom(fd, bytes), false);
}

int WriteHostFile(const std::string& hostPath, std::string_view bytes) {
  const int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return DosErrorFromErrno(errno, true);
  return CloseAfter(fd, WriteAllTo(fd, bytes), true);
}
