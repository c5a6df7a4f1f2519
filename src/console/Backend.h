// The one seam between the console and the world: the real terminal or the headless test console.
#pragma once
#include <cstdint>

#include "console/Screen.h"

// One key as the PC keyboard delivers it: a character, or 0 with the scan code of a key
// that has none (72 up, 80 down, 75 left, 77 right, 71 Home, 79 End, 83 Del, ...).
struct KeyEvent {
  uint8_t character = 0;
  uint8_t scanCode = 0;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Shows the screen as it stands now. Called before every key wait and every pause.
  virtual void Present(const Screen& screen) = 0;
  // Waits for the next key. Ctrl-C arrives as character 3.
  virtual KeyEvent ReadKey() = 0;
  virtual void Sleep(int milliseconds) = 0;
  virtual void Bell() = 0;
};
