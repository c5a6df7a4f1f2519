// flushcfg: the operator's configuration utility for the Flushko.
#include <cstdio>
#include <string>

#include "console/ProgramStop.h"
#include "console/terminal/TerminalBackend.h"
#include "shell/MainMenu.h"

int main() {
  int status = 0;
  std::string farewell;
  {
    TerminalBackend terminal;
    try {
      status = RunProgram();
    } catch (...) {
      const ProgramStopReport stop = StopForHandledException();
      status = stop.exitStatus;
      farewell = stop.farewell;
    }
    terminal.Restore();
  }
  std::fputs(farewell.c_str(), stdout);
  std::fflush(stdout);
  return status;
}
