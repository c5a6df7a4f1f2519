/*
 * Writes bytes to descriptor 1 until all are out and retries interrupted writes; the first failure
 * is kept in failure_ and thrown again on every later call.
 */
#include "cli/StandardOutput.h"

#include <unistd.h>

#include <cerrno>

namespace {
constexpr int StandardOutputFd = 1;
}  // namespace

void StandardOutput::WriteAll(const char* text, size_t count) {
  if (failure_) throw *failure_;
  while (count > 0) {
    const ssize_t written = write(StandardOutputFd, text, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that returns 0 sets no errno, so it is reported as ENOSPC.
      failure_ = HostFileFailure("standard output", written < 0 ? errno : ENOSPC, true);
      throw *failure_;
    }
    text += written;
    count -= static_cast<size_t>(written);
  }
}
