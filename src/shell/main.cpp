// flushcfg: the operator's configuration utility for the Flushko.
#include <cstdio>
#include <iostream>
#include <string>

#include "cli/CommandLine.h"
#include "cli/StandardStreams.h"
#include "console/terminal/RealConsole.h"
#include "dos/DosNames.h"
#include "dos/ProgramStop.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
  // Refused before the terminal is taken over, so the line stays readable in the shell.
  if (StartRefusal refusal = CheckDriveTable(); refusal.exitStatus != 0) {
    std::fprintf(stderr, "%s\n", refusal.message.c_str());
    return refusal.exitStatus;
  }
  // With arguments it is a plain command: the terminal is never taken over.
  if (argc > 1) {
    UseBinaryStandardStreams();
    return RunCommandLine(argc, argv, std::cout, std::cerr);
  }
  int status = 0;
  std::string farewell;
  {
    RealConsole console;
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
