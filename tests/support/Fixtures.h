// Shared test fixtures: a headless console, and a private drive C: in a fresh directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/HeadlessConsole.h"
#include "dos/ProgramStop.h"
#include "shell/TemporaryDrive.h"

// A fresh host directory mapped as drive C: through FLUSHKO_DRIVES and made the current
// directory, so the program's bare names (FLUSHKO.CFG, BENEMY.DAT) land inside it.
class TempDrive : public TemporaryDrive {
 public:
  TempDrive() : TemporaryDrive("flushcfg-test") {}

  // Host path of a file below the root, given with slashes ("LORD/3RDPARTY.DAT").
  std::filesystem::path Path(std::string_view relative) const { return Root() / relative; }
  // Makes the directory below the root current (creating it).
  void ChangeTo(std::string_view relative);
  void MakeDirectory(std::string_view relative) const;
  std::string ReadFile(std::string_view relative) const;  // all bytes; fails the test if absent
  void WriteFile(std::string_view relative, std::string_view bytes) const;
  bool Exists(std::string_view relative) const;
  // The names in a directory below the root, sorted: what a rewrite left beside its file.
  std::vector<std::string> Entries(std::string_view relative = "") const;
};

// The program's start state (ResetStartState) for one test.
void ResetProgramState();

// Every byte of a file of this machine; "" when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// A shell command run without a terminal: its exit status (128 + the signal that ended it)
// and what it printed, standard error too when the command says 2>&1.
struct ShellRun {
  int status = -1;
  std::string output;
};
ShellRun RunShell(const std::string& command);
// Text in single quotes for sh, whatever it holds.
std::string ShellQuoted(std::string_view text);

// The DOS code of the runtime-error stop that operation ends in, or 0 when it ends normally.
template <typename Operation>
int RuntimeErrorCode(Operation&& operation) {
  try {
    operation();
  } catch (const RuntimeError& error) {
    return error.Code();
  }
  return 0;
}

// A test on the headless console only.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() { ResetProgramState(); }
  HeadlessConsole console;
};

// A test on the headless console with its own drive C: as current directory.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() { ResetProgramState(); }
  TempDrive drive;
  HeadlessConsole console;
};

// Fault injection: runs one test of this same test program in a child process with extra
// environment entries ("NAME=value"), e.g. LD_PRELOAD of the fault shim (FLUSHCFG_FAILSHIM).
// The child test runs only inside such a child: its suite's name ends in Child, which keeps
// it off CTest's list, and it starts with SKIP_UNLESS_CHILD() for a run of the whole program.
// Returns the child's exit status, or 128 + signal when it was killed.
int RunTestInChild(const std::string& testName, const std::vector<std::string>& environment);
bool InChildRun();
#define SKIP_UNLESS_CHILD()                                                    \
  do {                                                                         \
    if (!InChildRun()) GTEST_SKIP() << "runs only as a child of a fault test"; \
  } while (0)
