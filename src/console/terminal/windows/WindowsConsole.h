// The Windows console: the cell screen mirrored into a console screen buffer of its own (the
// alternate screen: the one the program started in stays as it was), only the changed cells
// written; keys read as console input events and turned into PC keys. Console control events
// (Ctrl-Break, closing the window, log-off, shut-down) stand in for the Unix signals.
//
// The cells go through the console's own cell calls, not as ANSI sequences: a PC screen's
// cell (character and attribute) is exactly a console cell, and Wine's console draws escape
// sequences wrongly (a hidden cursor, bold, CR and LF each garble what follows).
#pragma once
#include <windows.h>

#include <array>
#include <deque>
#include <string>

#include "console/Backend.h"

class WindowsConsole : public ConsoleBackend {
 public:
  // Takes the console over and installs itself with StartConsole.
  WindowsConsole();
  ~WindowsConsole() override;  // Restore()
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  bool IsConsole() const { return isConsole_; }
  // Gives back the input modes and the screen buffer; safe to call more than once.
  void Restore();

  void Present(const Screen& screen) override;
  // A control event throws ProgramEnd; a resize repaints. Behind the size notice, keys but
  // Ctrl-C are dropped.
  KeyEvent ReadKey() override;
  // Present and Sleep end the program on a Ctrl-C typed meanwhile (CtrlBreakEnd).
  void Sleep(int milliseconds) override;
  void Bell() override;

 private:
  void Enter();
  void ReadInput();
  void TakeWaitingInput();
  // Waits for input or a control event, at most timeoutMs; true when input is there.
  bool WaitForInput(DWORD timeoutMs);
  bool CheckSize();  // true when the size changed; the picture is then unknown
  void Repaint();
  void ClearBuffer();
  void DrawRows();
  void PlaceCursor();
  void ShowSizeNotice();

  HANDLE input_;
  HANDLE original_;                       // the screen buffer the program started in
  HANDLE screen_ = INVALID_HANDLE_VALUE;  // ours while the program runs
  bool isConsole_ = false;
  bool active_ = false;
  DWORD savedInputMode_ = 0;
  std::deque<KeyEvent> keys_;
  Screen lastScreen_{};
  bool haveScreen_ = false;
  std::array<CHAR_INFO, ScreenColumns * ScreenRows> shown_{};  // by console row
  bool known_ = false;    // false: the console's cells are unknown, the next frame draws all
  int cursorShown_ = -1;  // -1 unknown, 0 hidden, 1 shown
  int columns_ = 0;
  int rows_ = 0;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
};
