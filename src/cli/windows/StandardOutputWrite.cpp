#include "cli/StandardOutput.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

// Straight to the standard output handle: no C runtime text mode on the way. A reader that
// went away is a broken pipe, as on Unix.
void StandardOutput::WriteAll(const char* text, size_t count) {
  if (failure_) throw *failure_;
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (count > 0) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
    if (!WriteFile(output, text, piece, &written, nullptr) || written == 0) {
      const DWORD error = GetLastError();
      const int reason = error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA                          ? EPIPE
                         : error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || written == 0 ? ENOSPC
                                                                                                       : EIO;
      failure_ = HostFileFailure("standard output", reason, true);
      throw *failure_;
    }
    text += written;
    count -= written;
  }
}
