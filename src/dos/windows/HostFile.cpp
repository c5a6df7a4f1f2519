#include "dos/HostFile.h"

#include "dos/ProgramStop.h"
#include "dos/windows/WindowsCalls.h"

std::string ReadHostFile(const std::string& hostPath) {
  OwnedHandle file(CreateFileW(WideName(hostPath).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw RuntimeError(DosErrorFromWindows(GetLastError()));
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) throw RuntimeError(DosErrorFromWindows(GetLastError()));
    if (got == 0) break;
    content.append(buffer, got);
  }
  return content;
}
