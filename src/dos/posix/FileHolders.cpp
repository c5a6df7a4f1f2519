#include "dos/FileHolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"

namespace {

bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (const char* c = name; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
  return true;
}

// A writer queued for the file's write lock (blocked in fcntl on that descriptor) holds it
// open only to wait: it looks at the file afresh once it has the lock.
bool WaitsForLock(int pid, const char* fd) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string descriptor, command;
  if (!(syscall >> number >> descriptor >> command) || number != SYS_fcntl) return false;
  const long waitCommand = std::strtol(command.c_str(), nullptr, 16);
  return std::strtol(descriptor.c_str(), nullptr, 16) == std::strtol(fd, nullptr, 10) &&
         (waitCommand == F_OFD_SETLKW || waitCommand == F_SETLKW);
}

// Each entry of /proc/PID/fd is a link that stat follows to the open file itself.
bool HoldsFile(int pid, const struct stat& file) {
  const std::string fdPath = "/proc/" + std::to_string(pid) + "/fd";
  DIR* fds = opendir(fdPath.c_str());
  if (!fds) return false;
  bool holds = false;
  while (const dirent* entry = readdir(fds)) {
    struct stat open;
    if (entry->d_name[0] == '.' || fstatat(dirfd(fds), entry->d_name, &open, 0) != 0) continue;
    if (open.st_dev == file.st_dev && open.st_ino == file.st_ino && !WaitsForLock(pid, entry->d_name)) {
      holds = true;
      break;
    }
  }
  closedir(fds);
  return holds;
}

std::string ProgramName(int pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

}  // namespace

std::vector<FileHolder> FindFileHolders(std::string_view dosName) {
  std::vector<FileHolder> holders;
  struct stat file;
  std::string path;
  try {
    path = HostPath(dosName);
  } catch (const RuntimeError&) {
    return holders;  // a name that leads nowhere names no file to hold
  }
  if (stat(path.c_str(), &file) != 0) return holders;
  DIR* proc = opendir("/proc");
  if (!proc) return holders;
  const int self = getpid();
  while (const dirent* entry = readdir(proc)) {
    if (!IsProcessId(entry->d_name)) continue;
    const int pid = static_cast<int>(std::strtol(entry->d_name, nullptr, 10));
    if (pid != self && HoldsFile(pid, file)) holders.push_back(FileHolder{pid, ProgramName(pid)});
  }
  closedir(proc);
  std::sort(holders.begin(), holders.end(), [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
  return holders;
}
