// What the Windows twins of the DOS file layer share: host paths as UTF-8 strings turned into
// the wide names the W calls take, and Windows error numbers turned into DOS codes.
#pragma once
#include <windows.h>

#include <string>

#include "dos/ProgramStop.h"

std::wstring WideName(const std::string& utf8);
std::string Utf8Name(const std::wstring& wide);

// The DOS code for a GetLastError value; `writing` turns "disk full" into 101.
int DosErrorFromWindows(DWORD error, bool writing = false);

// The errno that says on Unix what the Windows error says, for the system's reason beside the
// DOS code in the command line's messages.
int ErrnoFromWindows(DWORD error);
// The runtime-error stop for a failed Windows call: its DOS code and its reason.
RuntimeError WindowsFailure(DWORD error, bool writing = false, const char* file = __builtin_FILE(),
                            unsigned line = __builtin_LINE());

// Attributes of a host path, INVALID_FILE_ATTRIBUTES when there is nothing by that name.
DWORD HostAttributes(const std::string& hostPath);

// The byte far past any data that a whole-file rewrite locks (WriteLock), and record edits
// lock shared: Windows locks are mandatory, so none may cover bytes that anyone reads.
OVERLAPPED RewriteLockByte();

// A handle that closes itself.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  bool Close();  // true when there was nothing to close or CloseHandle succeeded

 private:
  HANDLE handle_;
};

// Volume and file index: the same pair is the same file, as device and inode on Unix.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity&) const = default;
};
bool IdentityOf(HANDLE handle, FileIdentity& identity);
// Of the file at a host path, opened for no access with full sharing; false when none.
bool IdentityAt(const std::string& hostPath, FileIdentity& identity);
