#include "dos/FileHolders.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <restartmanager.h>

#include <algorithm>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"
#include "dos/windows/OpenFiles.h"
#include "dos/windows/WindowsCalls.h"

// Windows names the holders of a file through the Restart Manager. Where it names none (it
// may not see every process, and Wine's names nobody), an open that shares nothing tells
// whether anybody holds the file; the holder is then "another program" without a process id.
namespace {

std::vector<FileHolder> RestartManagerHolders(const std::wstring& path) {
  std::vector<FileHolder> holders;
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (RmStartSession(&session, 0, key) != ERROR_SUCCESS) return holders;
  LPCWSTR files[] = {path.c_str()};
  UINT needed = 0;
  UINT count = 0;
  DWORD reasons = 0;
  std::vector<RM_PROCESS_INFO> processes;
  if (RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
    DWORD result = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < 3 && result == ERROR_MORE_DATA; ++attempt) {
      processes.resize(needed + 4);
      count = static_cast<UINT>(processes.size());
      result = RmGetList(session, &needed, &count, processes.data(), &reasons);
    }
    if (result != ERROR_SUCCESS) count = 0;
  }
  RmEndSession(session);
  const DWORD self = GetCurrentProcessId();
  for (UINT i = 0; i < count && i < processes.size(); ++i) {
    const DWORD pid = processes[i].Process.dwProcessId;
    if (pid != self) holders.push_back(FileHolder{static_cast<int>(pid), Utf8Name(processes[i].strAppName)});
  }
  return holders;
}

// True when an open fails for sharing. Our own record files grant every sharing, so while we
// hold the file ourselves only a holder that refuses deleting (as most programs' opens do)
// shows; otherwise an open that shares nothing at all.
bool SomebodyElseHolds(const std::wstring& path, bool heldHere) {
  const DWORD access = heldHere ? DELETE : GENERIC_READ;
  const DWORD sharing = heldHere ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
  OwnedHandle file(CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !file.Valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

std::vector<FileHolder> FindFileHolders(std::string_view dosName) {
  std::string path;
  try {
    path = FinalHostTarget(HostPath(dosName));
  } catch (const RuntimeError&) {
    return {};  // a name that leads nowhere names no file to hold
  }
  FileIdentity file;
  if (!IdentityAt(path, file)) return {};
  const std::wstring widePath = WideName(path);
  std::vector<FileHolder> holders = RestartManagerHolders(widePath);
  if (holders.empty() && SomebodyElseHolds(widePath, ThisProcessHolds(file))) holders.push_back(FileHolder{0, {}});
  std::sort(holders.begin(), holders.end(), [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
  return holders;
}
