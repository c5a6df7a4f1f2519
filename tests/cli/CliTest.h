// The command line's tests: a board on a private drive C: (LORD in C:\LORD\, the add-on in
// C:\FLUSHKO\, the current directory), and one call of the command line with its output.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "support/Fixtures.h"

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

class CliTest : public ::testing::Test {
 public:
  CliTest();
  // flushcfg with these arguments, run in this process.
  CommandResult Run(std::initializer_list<std::string> arguments);
  // FLUSHKO.CFG of the board, as the setup writes it.
  void WriteSettings();
  // The dozen demo players of `make run`, in FLUSHKO/FPLYRS.DAT.
  std::string WriteDemoPlayers();
  // Every file of the drive with its bytes, to show that nothing was written.
  std::vector<std::pair<std::string, std::string>> DriveContents() const;

  TempDrive drive;
};

// The built program run as a script runs it: no terminal, the output and the error output
// apart. By default it inherits this process's environment and working directory.
struct ProgramOptions {
  explicit ProgramOptions(std::vector<std::string> arguments_) : arguments(std::move(arguments_)) {}
  std::vector<std::string> arguments;
  std::string input = "/dev/null";
  std::string output;                    // a host file for standard output; empty: captured
  bool closedOutput = false;             // standard output a pipe whose reader has gone
  bool ignorePipeSignal = false;         // SIGPIPE ignored, as systemd starts services
  std::string directory;                 // empty: this process's
  bool clearEnvironment = false;         // env -i: only `environment` below
  std::vector<std::string> environment;  // NAME=value, added
};
struct ProgramRun {
  int status = -1;  // 128 + the signal when one ended it
  std::string out;
  std::string err;
};
ProgramRun RunProgram(const ProgramOptions& options);

// Random records in a valid shape: text lengths within capacity; every
// other byte, the bytes behind the texts included, at random.
std::string FuzzedPlayers(int count, unsigned seed);
std::string FuzzedMonsters(unsigned seed);
