// The real terminal: mirrors the cell screen with ANSI sequences, sending only what changed,
// and reads keys through the key decoder. No terminal library.
// KeyDecoder: bytes to PC keys. Renderer: cells to bytes. CodePage437: the glyph table.
#pragma once
#include <termios.h>

#include <string>

#include "console/Backend.h"
#include "console/terminal/KeyDecoder.h"
#include "console/terminal/Renderer.h"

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
  // False when standard input or output is no terminal: nothing was taken over then.
  bool IsTerminal() const { return isTerminal_; }

  void Present(const Screen& screen) override;
  // SIGTERM, SIGHUP, SIGINT, SIGQUIT and a terminal that is gone throw ProgramEnd; SIGWINCH
  // and a resume after Ctrl-Z repaint. Behind the size notice, keys but Ctrl-C are dropped.
  KeyEvent ReadKey() override;
  // Present and Sleep end the program on a Ctrl-C typed meanwhile (CtrlBreakEnd).
  void Sleep(int milliseconds) override;
  void Bell() override;

 private:
  void EnterTerminal();
  void LeaveTerminal();
  void InstallSignalHandlers();
  void RemoveSignalHandlers();
  unsigned Suspend();
  void HandleSignals(unsigned signalMask);
  void ReadInput();
  bool InputReady(int timeoutMs);
  void DropUnseenKeys();
  void TakeWaitingInput();
  void CheckSize();
  void Repaint();
  bool WriteAll(const std::string& bytes);

  int inputFd_;
  int outputFd_;
  bool isTerminal_ = false;  // false: stdin or stdout is no terminal; the first key read ends
  bool active_ = false;      // the terminal is in our modes now
  termios saved_{};          // the modes to give back
  std::string restoreBytes_;
  Renderer renderer_;
  KeyDecoder decoder_;
  Screen lastScreen_{};  // what was presented last, for repaints
  bool haveScreen_ = false;
  int columns_ = 0;
  int rows_ = 0;
  bool tooSmall_ = false;  // the "needs 80x25" notice stands in for the screen
  bool noticeShown_ = false;
};
