// The real terminal: mirrors the cell screen with ANSI sequences, sending only what changed,
// and reads keys through the key decoder. No terminal library.
#pragma once
#include "console/Backend.h"

class TerminalBackend : public ConsoleBackend {
 public:
  // Takes over the terminal: raw mode with ISIG off, alternate screen, autowrap off,
  // signal handlers. Installs itself with StartConsole.
  explicit TerminalBackend(int inputFd = 0, int outputFd = 1);
  ~TerminalBackend() override;  // Restore()
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Puts the terminal back as it was; safe to call more than once.
  void Restore();

  void Present(const Screen& screen) override;
  // SIGTERM, SIGHUP and a terminal that is gone throw ProgramEnd; SIGWINCH and a resume
  // after Ctrl-Z repaint.
  KeyEvent ReadKey() override;
  void Sleep(int milliseconds) override;
  void Bell() override;
};
