/*
 * Lets a test run a second process that uses the data files as another program would, and steps it
 * with two pipes. The child writes one byte on readyPipe_ through Ready; the constructor blocks
 * until that byte, or end of file, arrives. The child then blocks in WaitForGo until the parent
 * closes its end of goPipe_ through Go or Wait. The Game helpers run in the child and end it with
 * status 1 when any call fails, so the parent learns of a failure only through the status Wait
 * returns. KeyHookConsole runs the hook stored under the current key count before each key it
 * reads.
 */
#include "support/RunningGame.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "dos/RecordFile.h"

namespace {
// Setting fd to -1 makes a second close a no-op, so Go can be called again by Wait and by the
// destructor.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}
}  // namespace

OtherProcess::OtherProcess(const std::function<void(OtherProcess&)>& play) {
  if (pipe(readyPipe_) != 0 || pipe(goPipe_) != 0) throw std::runtime_error("pipe failed");
  // Pending stdio output is flushed before the fork, so the child does not start with a copy of
  // the parent's unwritten buffers.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    CloseFd(readyPipe_[0]);
    CloseFd(goPipe_[1]);
    play(*this);
    // _exit leaves the process without running the atexit handlers and static destructors it
    // inherited from the test process.
    _exit(0);
  }
  CloseFd(readyPipe_[1]);
  CloseFd(goPipe_[0]);
  char byte;
  // The read returns on the child's byte, or with 0 when the child closes its end or exits without
  // calling Ready; EINTR is retried.
  while (read(readyPipe_[0], &byte, 1) < 0 && errno == EINTR) {
  }
  CloseFd(readyPipe_[0]);
}

OtherProcess::~OtherProcess() { Wait(); }

// Closing the write end is the signal: the child's read in WaitForGo returns 0 at end of file.
void OtherProcess::Go() { CloseFd(goPipe_[1]); }

int OtherProcess::Wait() {
  // Go comes first, so a child waiting in WaitForGo can finish and the waitpid below cannot block
  // forever.
  Go();
  if (pid_ > 0) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal is reported as 128 plus the signal number, as a shell reports it.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
  }
  return status_;
}

void OtherProcess::Ready() {
  const char byte = 1;
  Game::Check(write(readyPipe_[1], &byte, 1) == 1);
  CloseFd(readyPipe_[1]);
}

void OtherProcess::WaitForGo() {
  char byte;
  while (read(goPipe_[0], &byte, 1) < 0 && errno == EINTR) {
  }
}

namespace Game {

void Check(bool ok) {
  // Ends only the child, with status 1, which the parent sees as Wait's result.
  if (!ok) _exit(1);
}

int Open(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR);
  Check(fd >= 0);
  return fd;
}

void WriteAt(int fd, long long offset, std::string_view bytes) {
  Check(pwrite(fd, bytes.data(), bytes.size(), offset) == static_cast<ssize_t>(bytes.size()));
}

void WriteAt(const std::string& path, long long offset, std::string_view bytes) {
  const int fd = Open(path);
  WriteAt(fd, offset, bytes);
  Check(close(fd) == 0);
}

void Append(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
  Check(fd >= 0);
  Check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  Check(close(fd) == 0);
}

void ReplaceByRename(const std::string& path, std::string_view bytes) {
  const std::string temp = path + ".game";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Check(fd >= 0);
  Check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  Check(close(fd) == 0);
  Check(rename(temp.c_str(), path.c_str()) == 0);
}

void LockRange(int fd, long long start, long long length) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  // F_SETLKW blocks until the range can be locked rather than failing at once.
  Check(fcntl(fd, F_SETLKW, &lock) == 0);
}

void Unlock(int fd) {
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  // l_start and l_len of 0 cover the whole file, so this releases every lock this process holds on
  // fd.
  Check(fcntl(fd, F_SETLK, &lock) == 0);
}

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void HoldOpen(OtherProcess& self, const std::string& path, const std::function<void(int fd)>& afterGo) {
  const int fd = Open(path);
  self.Ready();
  self.WaitForGo();
  if (afterGo) afterGo(fd);
  close(fd);
}

void HoldAsThisProgram(OtherProcess& self, std::string_view dosName, int recordSize) {
  // The file stays open, held by this program's own code, until the function returns after the go
  // signal.
  RecordFile file = RecordFile::OpenExisting(dosName, recordSize);
  self.Ready();
  self.WaitForGo();
}

}  // namespace Game

KeyEvent KeyHookConsole::ReadKey() {
  // The count is post-incremented from 0, so beforeKey[0] runs before the first key is read.
  const auto action = beforeKey.find(keysRead_++);
  if (action != beforeKey.end()) action->second();
  return HeadlessConsole::ReadKey();
}

void KeyHookConsole::ClearHooks() {
  beforeKey.clear();
  keysRead_ = 0;
}
