#include <cerrno>

#include "dos/DosNames.h"
#include "dos/HostFile.h"
#include "dos/ProgramStop.h"

// The same on every platform: the platform's ReadHostFile, its failure as the runtime-error stop.
std::string HostFileContents(const std::string& hostPath) {
  std::string bytes;
  if (const int code = ReadHostFile(hostPath, bytes); code != 0) throw RuntimeError::FromErrnoAs(code, errno);
  return bytes;
}

std::string DosFileContents(std::string_view dosName) { return HostFileContents(HostPath(dosName)); }
