// The references the benchmarks measure the program against: a file read whole and written
// whole with plain system calls, as no program could do with less.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

inline void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The first size bytes of an open file.
inline std::string ReadWhole(int fd, size_t size) {
  std::string bytes(size, '\0');
  for (size_t done = 0; done < size;) {
    const ssize_t got = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
    Check(got > 0, "read");
    done += static_cast<size_t>(got);
  }
  return bytes;
}

// Opened, read and closed.
inline std::string ReadPlainFile(const std::string& path, size_t size) {
  const int fd = open(path.c_str(), O_RDONLY);
  Check(fd >= 0, "open");
  std::string bytes = ReadWhole(fd, size);
  close(fd);
  return bytes;
}

// Created or truncated, written, flushed to the disk and closed.
inline void WritePlainFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  Check(fd >= 0, "create");
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    Check(written > 0, "write");
    done += static_cast<size_t>(written);
  }
  Check(fsync(fd) == 0, "fsync");
  Check(close(fd) == 0, "close");
}
