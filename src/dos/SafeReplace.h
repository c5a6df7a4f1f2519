// Whole-file rewrites never leave a half-written file: the new contents go to a temporary
// file in the target's own directory (a rename cannot cross file systems), which is
// flushed and renamed over the target. A failure removes the temporary file and throws
// RuntimeError; a kill at any moment leaves the old file or the new one.
//
// What the game needs of the file stays: a symbolic link stays a link and its final target
// is replaced; the new file has the old one's permission bits, and its owner and group as
// far as the process may set them. A read-only file (no write bit) and a file the running
// user may not write stop with error 5, before anything is written; so does a target that
// is no plain file (a directory, a device).
//
// The temporary file is this process's alone: a hidden name beside the target with the
// process id and a random part, created exclusively. A writer removes only its own.
// Each rewrite holds the file's write lock (dos/WriteLock.h) from its start to the rename;
// a caller that reads the file to change it takes that lock first, for the whole change.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "dos/WriteLock.h"

class RuntimeError;

// A rewrite in pieces, for contents too large to gather first. Begin resolves the target,
// takes the lock and creates the temporary file; Commit puts it in place. A replacement
// dropped without Commit (a failure, an exception) removes its temporary file and leaves
// the target as it was.
class SafeReplacement {
 public:
  static SafeReplacement Begin(std::string_view dosName);
  // A path of this machine (an export's output file); name is what FileBusy names.
  static SafeReplacement BeginHostPath(const std::string& hostPath, std::string_view name);

  SafeReplacement(SafeReplacement&& other) noexcept;
  SafeReplacement& operator=(SafeReplacement&& other) noexcept;
  SafeReplacement(const SafeReplacement&) = delete;
  SafeReplacement& operator=(const SafeReplacement&) = delete;
  ~SafeReplacement();

  void Write(std::string_view piece);
  // fsync, then stillCurrent (when given) just before the rename: false removes the
  // temporary file and leaves the target as it is (the result is then false); then the
  // rename and an fsync of the directory.
  bool Commit(const std::function<bool()>& stillCurrent = {});
  // The host file replaced, links followed.
  const std::string& Target() const { return target_; }

 private:
  SafeReplacement() = default;
  void Flush();
  void WriteOut(std::string_view bytes);
  void Discard() noexcept;  // the temporary file closed and removed, if any
  [[noreturn]] void Fail(const RuntimeError& error);
  WriteLock lock_;
  std::string target_;
  std::string tempPath_;  // empty once renamed or removed
  int fd_ = -1;
  std::string pending_;  // written in pieces of a useful size
};

// The one-shot form. stillCurrent: as for Commit.
bool ReplaceFileSafely(std::string_view dosName, std::string_view contents,
                       const std::function<bool()>& stillCurrent = {});
