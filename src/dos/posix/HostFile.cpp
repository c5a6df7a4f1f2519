#include "dos/HostFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "dos/ProgramStop.h"

std::string ReadHostFile(const std::string& hostPath) {
  int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw RuntimeError(DosErrorFromErrno(errno));
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      close(fd);
      throw RuntimeError(DosErrorFromErrno(error));
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  if (close(fd) != 0) throw RuntimeError(DosErrorFromErrno(errno));
  return content;
}
