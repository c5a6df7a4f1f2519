/*
 * Does the same four jobs as the Unix version through Windows calls: reading a whole input under a
 * limit, reading a host file piece by piece, making a path absolute, and comparing the file
 * identities of two paths. Paths from the command line are widened from the ANSI code page.
 * Failures carry an errno mapped from the Windows error through its DOS error. Opened files are
 * held in OwnedHandle, while the handle of standard input is fetched and not owned.
 */
#include "cli/ExchangeFiles.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "cli/CommandStatus.h"
#include "dos/ProgramStop.h"
#include "dos/windows/WindowsCalls.h"

// The bytes go through the Windows handles themselves: no C runtime text mode can add or
// take out a CR on the way.
namespace {

constexpr std::string_view StandardStream = "-";
constexpr size_t PieceBytes = 1 << 16;

// The command line's arguments come in the ANSI code page.
std::wstring ArgumentPath(const std::string& path) {
  // The first call passes no buffer and returns the wide length; the second fills a string of
  // exactly that length. An empty path gives an empty string.
  const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

// The errno a command line message gives the system's reason by.
int ErrnoFor(DWORD error) {
  // Only these three DOS errors get their own errno; any other reads as EACCES.
  switch (DosErrorFromWindows(error)) {
    case ErrorFileNotFound: return ENOENT;
    case ErrorPathNotFound: return ENOTDIR;
    case ErrorTooManyFiles: return EMFILE;
    default: return EACCES;
  }
}

HANDLE OpenForReading(const std::wstring& path) {
  // Sharing read, write and delete lets the file open even while another process holds it open for
  // those.
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::optional<InputText> ReadInputFile(const std::string& path, size_t limit) {
  const bool standardInput = path == StandardStream;
  // For standard input nothing is opened, so the owned handle holds INVALID_HANDLE_VALUE and the
  // validity check is skipped.
  OwnedHandle opened(standardInput ? INVALID_HANDLE_VALUE : OpenForReading(ArgumentPath(path)));
  if (!standardInput && !opened.Valid()) throw HostFileFailure(path, ErrnoFor(GetLastError()));
  const HANDLE file = standardInput ? GetStdHandle(STD_INPUT_HANDLE) : opened.Get();
  InputText text;
  LARGE_INTEGER size{};
  // Only a disk file has a size to reserve by; a pipe or the console starts at PieceBytes and
  // grows by doubling up to limit + 1.
  const bool sized = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0;
  text.Reserve(sized ? std::min(static_cast<size_t>(size.QuadPart), limit) + 1 : PieceBytes);
  for (;;) {
    if (text.size == text.capacity) text.Reserve(std::min(2 * text.capacity, limit + 1));
    DWORD got = 0;
    // ReadFile takes a DWORD count, so each read asks for at most 2^30 bytes.
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(text.capacity - text.size, 1u << 30));
    if (!ReadFile(file, text.bytes.get() + text.size, wanted, &got, nullptr)) {
      const DWORD error = GetLastError();
      // A broken pipe or the end of the handle ends the input without failing.
      if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) throw HostFileFailure(path, ErrnoFor(error));
      got = 0;  // the writer is done
    }
    text.size += got;
    if (got == 0 || text.size > limit) break;
  }
  if (text.size > limit) return std::nullopt;
  return text;
}

void ReadFilePieces(const std::string& hostPath, size_t pieceBytes, const std::function<void(std::string_view)>& each) {
  // This path goes through WideName rather than ArgumentPath, and its failures are WindowsFailure.
  OwnedHandle file(OpenForReading(WideName(hostPath)));
  if (!file.Valid()) throw WindowsFailure(GetLastError());
  std::string piece(pieceBytes, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr))
      throw WindowsFailure(GetLastError());
    if (got == 0) break;
    // Each call sees at most pieceBytes bytes, in a buffer that the next read reuses.
    each(std::string_view(piece.data(), got));
  }
}

std::string AbsolutePath(const std::string& path) {
  const std::wstring wide = ArgumentPath(path);
  // The first call returns the size with the terminating null; the second returns the length
  // without it. For a 10-character full path, length is 11 and got is 10, and any got of 0 or of
  // 11 or more means failure.
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(length, L'\0');
  const DWORD got = length ? GetFullPathNameW(wide.c_str(), length, full.data(), nullptr) : 0;
  // With length 0 the second call is skipped, and the error comes from the first call.
  if (got == 0 || got >= length) throw HostFileFailure(path, ErrnoFor(GetLastError()));
  full.resize(got);
  return Utf8Name(full);
}

bool SameHostFile(const std::string& first, const std::string& second) {
  FileIdentity a, b;
  // If either path gives no identity, the answer is false.
  return IdentityAt(first, a) && IdentityAt(second, b) && a == b;
}
