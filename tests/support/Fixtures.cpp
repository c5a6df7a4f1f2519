#include "support/Fixtures.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "dos/HostFile.h"
#include "shell/Startup.h"

namespace fs = std::filesystem;

void TempDrive::ChangeTo(std::string_view relative) {
  MakeDirectory(relative);
  fs::current_path(Path(relative));
}

void TempDrive::MakeDirectory(std::string_view relative) const { fs::create_directories(Path(relative)); }

std::string TempDrive::ReadFile(std::string_view relative) const {
  std::string bytes;
  EXPECT_EQ(ReadHostFile(Path(relative).string(), bytes), 0) << "missing file " << relative;
  return bytes;
}

void TempDrive::WriteFile(std::string_view relative, std::string_view bytes) const {
  fs::create_directories(Path(relative).parent_path());
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempDrive::Exists(std::string_view relative) const { return fs::exists(Path(relative)); }

std::vector<std::string> TempDrive::Entries(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path(relative))) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void ResetProgramState() { ResetStartState(); }

std::string FileBytes(const std::filesystem::path& path) {
  std::string bytes;
  if (ReadHostFile(path.string(), bytes) != 0) bytes.clear();
  return bytes;
}

ShellRun RunShell(const std::string& command) {
  ShellRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, count);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool InChildRun() { return std::getenv("FLUSHCFG_CHILD_RUN") != nullptr; }

int RunTestInChild(const std::string& testName, const std::vector<std::string>& environment) {
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setenv("FLUSHCFG_CHILD_RUN", "1", 1);
    // The shim and an ASan runtime do not agree on link order; the check is harmless to skip.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
    // The child fails on purpose; its report would only be noise in the parent's.
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    std::string filter = "--gtest_filter=" + testName;
    execl("/proc/self/exe", "child", filter.c_str(), "--gtest_brief=1", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
