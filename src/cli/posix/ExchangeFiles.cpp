/*
 * Reads a whole input file or standard input into an InputText under a size limit, hands a host
 * file to a callback one read at a time, makes a path absolute against the current directory, and
 * tells whether two paths name the same file. Failures on the input file become HostFileFailure
 * with the path and errno, and failures on the piece reader become RuntimeError. A descriptor
 * opened here is closed both on a read error and at the end; standard input is left open.
 */
#include "cli/ExchangeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/CommandStatus.h"
#include "dos/ProgramStop.h"

namespace {
// The path that names standard input instead of a file.
constexpr std::string_view StandardStream = "-";
constexpr size_t PieceBytes = 1 << 16;  // what a pipe or a device grows the input by
}  // namespace

std::optional<InputText> ReadInputFile(const std::string& path, size_t limit) {
  const bool standardInput = path == StandardStream;
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw HostFileFailure(path, errno);
  InputText text;
  struct stat status;
  // A file's size spares the copies of a growing buffer; a pipe or a device grows it.
  const bool sized = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
  // A regular file reserves its size plus one byte, held to limit + 1, so a file that fits needs
  // no growing and one extra byte shows that it passed the limit; e.g. a 10-byte file with limit
  // 100 reserves 11.
  text.Reserve(sized ? std::min(static_cast<size_t>(status.st_size), limit) + 1 : PieceBytes);
  for (;;) {
    // Doubling stops at limit + 1: with limit 100000 and capacity 65536 the next reserve is
    // 100001, so the reading never goes much past the limit.
    if (text.size == text.capacity) text.Reserve(std::min(2 * text.capacity, limit + 1));
    const ssize_t got = read(fd, text.bytes.get() + text.size, text.capacity - text.size);
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // errno is saved first because close may change it.
      const int error = errno;
      if (!standardInput) close(fd);
      throw HostFileFailure(path, error);
    }
    text.size += static_cast<size_t>(got);
    // End of input, or more bytes than the limit, ends the loop.
    if (got == 0 || text.size > limit) break;
  }
  if (!standardInput) close(fd);
  // An input that is too long gives no text instead of an error.
  if (text.size > limit) return std::nullopt;
  return text;
}

// Each call of each sees the bytes of one read, at most pieceBytes, in a buffer that the next read
// overwrites.
void ReadFilePieces(const std::string& hostPath, size_t pieceBytes, const std::function<void(std::string_view)>& each) {
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw RuntimeError::FromErrno(errno);
  std::string piece(pieceBytes, '\0');
  for (;;) {
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      throw RuntimeError::FromErrno(error);
    }
    if (got == 0) break;
    each(std::string_view(piece.data(), static_cast<size_t>(got)));
  }
  close(fd);
}

std::string AbsolutePath(const std::string& path) {
  // A path that begins with a slash is already absolute; any other path, the empty one too, is
  // joined to the current directory.
  if (!path.empty() && path.front() == '/') return path;
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) throw HostFileFailure(path, errno);
  return std::string(directory) + "/" + path;
}

// Two paths name the same file when device and inode agree; if stat fails on either path, the
// answer is false.
bool SameHostFile(const std::string& first, const std::string& second) {
  struct stat a, b;
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
