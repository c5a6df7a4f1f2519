// flushcfg: the operator's configuration utility for the Flushko.
#include <cstdio>
#include <string>

#include "console/ProgramStop.h"
#include "console/terminal/TerminalBackend.h"
#include "shell/Startup.h"

int main() {
  int status = 0;
  std::string farewell;
  {
    TerminalBackend terminal;
    try {
      status = RunProgram();
    } catch (const RuntimeError& failure) {
      status = failure.Code();
      farewell = failure.Message() + "\r\n";
    } catch (const ProgramEnd& end) {
      status = end.exitStatus;
      farewell = end.farewell;
    }
    terminal.Restore();
  }
  std::fputs(farewell.c_str(), stdout);
  std::fflush(stdout);
  return status;
}
