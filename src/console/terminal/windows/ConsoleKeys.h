// A Windows console key event as the PC BIOS delivered it to the DOS program: a character,
// or 0 and the scan code, with the codes Shift, Ctrl and Alt give the extended keys.
#pragma once
#include <cstdint>
#include <optional>

#include "console/Backend.h"

struct ConsoleKeyPress {
  uint16_t virtualKey = 0;  // VK_ code
  char16_t character = 0;   // the key event's UnicodeChar, 0 when it has none
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // a left or right Alt without Ctrl (Ctrl+Alt is AltGr)
};

// Nothing for a key the DOS program never saw: a lone modifier, or a character that code
// page 437 lacks.
std::optional<KeyEvent> PcKeyOf(const ConsoleKeyPress& press);
