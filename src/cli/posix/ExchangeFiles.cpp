#include "cli/ExchangeFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/CommandStatus.h"
#include "dos/ProgramStop.h"

namespace {
constexpr std::string_view StandardStream = "-";
}  // namespace

std::string ReadExchangeFile(const std::string& path) {
  const bool standardInput = path == StandardStream;
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileFailure{path, DosErrorFromErrno(errno)};
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      if (!standardInput) close(fd);
      throw FileFailure{path, DosErrorFromErrno(error)};
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  if (!standardInput) close(fd);
  return text;
}

void WriteExchangeFile(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileFailure{path, DosErrorFromErrno(errno, true)};
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int code = written < 0 ? DosErrorFromErrno(errno, true) : ErrorDiskFull;
      close(fd);
      throw FileFailure{path, code};
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  if (close(fd) != 0) throw FileFailure{path, DosErrorFromErrno(errno, true)};
}
