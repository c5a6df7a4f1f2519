// flushcfg: the operator's configuration utility for the Flushko.
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/CommandLine.h"
#include "cli/StandardOutput.h"
#include "cli/StandardStreams.h"
#include "console/terminal/RealConsole.h"
#include "dos/DosNames.h"
#include "dos/ProgramStop.h"
#include "shell/Startup.h"

namespace {

// With arguments it is a plain command: the terminal is never taken over, and help and usage
// errors come before the drives are looked at.
int RunCommand(int argc, char** argv) {
  UseBinaryStandardStreams();
  StandardOutput buffer;
  std::ostream out(&buffer);
  out.exceptions(std::ios::badbit);  // a failed write reaches the command line as its failure
  return RunCommandLine(argc, argv, out, std::cerr);
}

int RunInteractive() {
  int status = 0;
  std::string farewell;
  {
    RealConsole console;
    if (!console.IsConsole()) {
      std::fputs("flushcfg needs a terminal; `flushcfg --help` shows the command line\n", stderr);
      return 1;
    }
    try {
      status = RunProgram();
    } catch (...) {
      const ProgramStopReport stop = StopForHandledException();
      status = stop.exitStatus;
      farewell = stop.farewell;
    }
    console.Restore();
  }
  std::fputs(farewell.c_str(), stdout);
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return RunCommand(argc, argv);
  // Refused before the terminal is taken over, so the line stays readable in the shell.
  if (StartRefusal refusal = CheckDriveTable(); refusal.exitStatus != 0) {
    std::fprintf(stderr, "%s\n", refusal.message.c_str());
    return refusal.exitStatus;
  }
  return RunInteractive();
}
