#include "cli/ExchangeFiles.h"

#include <windows.h>

#include <algorithm>

#include "cli/CommandStatus.h"
#include "dos/ProgramStop.h"
#include "dos/windows/WindowsCalls.h"

// The bytes go through the Windows handles themselves: no C runtime text mode can add or
// take out a CR on the way.
namespace {

constexpr std::string_view StandardStream = "-";

// The command line's arguments come in the ANSI code page.
std::wstring ArgumentPath(const std::string& path) {
  const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

}  // namespace

std::string ReadExchangeFile(const std::string& path) {
  const bool standardInput = path == StandardStream;
  OwnedHandle opened(standardInput ? INVALID_HANDLE_VALUE
                                   : CreateFileW(ArgumentPath(path).c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const HANDLE file = standardInput ? GetStdHandle(STD_INPUT_HANDLE) : opened.Get();
  if (!standardInput && !opened.Valid()) throw FileFailure{path, DosErrorFromWindows(GetLastError())};
  std::string text;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;  // the writer is done
      throw FileFailure{path, DosErrorFromWindows(error)};
    }
    if (got == 0) break;
    text.append(buffer, got);
  }
  return text;
}

void WriteExchangeFile(const std::string& path, std::string_view text) {
  OwnedHandle file(CreateFileW(ArgumentPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) throw FileFailure{path, DosErrorFromWindows(GetLastError(), true)};
  while (!text.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file.Get(), text.data(), chunk, &written, nullptr))
      throw FileFailure{path, DosErrorFromWindows(GetLastError(), true)};
    if (written == 0) throw FileFailure{path, ErrorDiskFull};
    text.remove_prefix(written);
  }
  if (!file.Close()) throw FileFailure{path, DosErrorFromWindows(GetLastError(), true)};
}
