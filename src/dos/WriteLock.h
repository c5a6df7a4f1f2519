// The write lock of a whole-file rewrite: the fcntl write lock over the whole file that
// record edits take (RecordFile::LockWhole), so that two writers never interleave. A rewrite
// holds it from its first look at the file (the holder check, the read of what it changes)
// until after the rename; a second writer waits, then works on what the first left.
//
// - The lock is taken on the file a chain of symbolic links ends at. A file replaced by a
//   rename while the lock was waited for is opened and locked anew, so the lock always
//   holds the file now at the name.
// - It is an open-file-description lock: closing another descriptor of the file (a read
//   of the file under the lock does) keeps it, where a classic lock would be dropped.
//   Other processes' classic record locks conflict with it as they should. Within this
//   process a second WriteLock on a file already locked shares the first one; but a record
//   lock (RecordFile) and a WriteLock of this process on the same file would wait for each
//   other: take neither while holding the other.
// - A file that does not exist yet has nothing to lock: the lock then holds nothing, and
//   a writer that creates the file is the last to rename wins.
// - Where the file system has no locks, rewrites go on without.
// - Screens wait without limit. A command line sets a limit with LimitWriteLockWait; a lock
//   held by another writer for longer ends the wait with FileBusy.
// - Opening the file for the lock fails as opening it for writing does: error 5 for a
//   read-only file (no write bit, root too) and for a file the running user may not write.
#pragma once
#include <string>
#include <string_view>
#include <utility>

// Another writer held the file's write lock for longer than the wait limit.
class FileBusy {
 public:
  explicit FileBusy(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }  // the DOS name (or host path) given

 private:
  std::string name_;
};

// The command line's patience with another writer.
constexpr int CommandLineLockWaitMs = 5000;
// 0 or less: wait without limit (the default). For the whole process.
void LimitWriteLockWait(int milliseconds);

class WriteLock {
 public:
  // The file at a DOS name, or at a path of this machine (name: what FileBusy names).
  static WriteLock OnDosName(std::string_view dosName);
  static WriteLock OnHostPath(const std::string& hostPath, std::string_view name);

  WriteLock() = default;
  WriteLock(WriteLock&& other) noexcept;
  WriteLock& operator=(WriteLock&& other) noexcept;
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  ~WriteLock();  // releases

  // The file is still the one at its name (device and inode), or, for a lock that holds
  // nothing, there is still no file at its name.
  bool StillAtName() const;
  void Release();

 private:
  int fd_ = -1;          // the locked description; -1 when nothing is held
  bool shared_ = false;  // another WriteLock of this process holds the file
  std::string target_;   // the host file locked (links followed)
  unsigned long long device_ = 0, inode_ = 0;
};
