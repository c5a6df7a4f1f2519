// The game running beside the editors: a second process that writes, locks, holds open,
// replaces and appends to a data file as the add-on on another node (or a second copy of
// this program) would, and a console that lets it act between two of the operator's keys.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "console/HeadlessConsole.h"

// `play` runs in a forked child, which ends when it returns (status 0) or fails a Check
// (status 1). The constructor returns once the child has called Ready() or ended; the child
// may then wait in WaitForGo() until the test calls Go() or ends the object.
class OtherProcess {
 public:
  explicit OtherProcess(const std::function<void(OtherProcess&)>& play);
  ~OtherProcess();
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;

  int Pid() const { return pid_; }
  void Go();         // in the test
  int Wait();        // in the test: Go(), then the child's exit status
  void Ready();      // in the child
  void WaitForGo();  // in the child

 private:
  int pid_ = -1;
  int readyPipe_[2] = {-1, -1};
  int goPipe_[2] = {-1, -1};
  int status_ = -1;
};

// What the game does to a file, by host path, with plain system calls. Each ends the child
// with status 1 when a call fails.
namespace Game {
void Check(bool ok);
int Open(const std::string& path);  // for reading and writing
void WriteAt(int fd, long long offset, std::string_view bytes);
void WriteAt(const std::string& path, long long offset, std::string_view bytes);  // open, write, close
void Append(const std::string& path, std::string_view bytes);
void ReplaceByRename(const std::string& path, std::string_view bytes);  // a new file renamed over it
void LockRange(int fd, long long start, long long length);              // fcntl write lock, waited for
void Unlock(int fd);
void SleepMs(int milliseconds);
// Holds the file open, as the game on another node does, until the test says Go; then
// afterGo, if any, acts on the still open descriptor.
void HoldOpen(OtherProcess& self, const std::string& path, const std::function<void(int fd)>& afterGo = {});
// Holds the file open as a second copy of this program does, through its own record file.
void HoldAsThisProgram(OtherProcess& self, std::string_view dosName, int recordSize);
}  // namespace Game

// The headless console with actions run between keys: beforeKey[k] runs just before the
// k-th key (from 0) is taken from the script.
class KeyHookConsole : public HeadlessConsole {
 public:
  std::map<int, std::function<void()>> beforeKey;
  KeyEvent ReadKey() override;
  void ClearHooks();  // and counts keys from 0 again

 private:
  int keysRead_ = 0;
};
