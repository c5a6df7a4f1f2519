#include "console/terminal/windows/ConsoleKeys.h"

#include <windows.h>

#include "dos/CodePage437.h"

namespace {

// The BIOS scan codes of an extended key: plain (and with Shift), with Ctrl, with Alt.
struct ExtendedKey {
  uint16_t virtualKey;
  uint8_t plain;
  uint8_t shifted;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr ExtendedKey ExtendedKeys[] = {
    {VK_UP, 72, 72, 141, 152},     {VK_DOWN, 80, 80, 145, 160}, {VK_LEFT, 75, 75, 115, 155},
    {VK_RIGHT, 77, 77, 116, 157},  {VK_HOME, 71, 71, 119, 151}, {VK_END, 79, 79, 117, 159},
    {VK_PRIOR, 73, 73, 132, 153},  {VK_NEXT, 81, 81, 118, 161}, {VK_INSERT, 82, 82, 146, 162},
    {VK_DELETE, 83, 83, 147, 163}, {VK_F1, 59, 84, 94, 104},    {VK_F2, 60, 85, 95, 105},
    {VK_F3, 61, 86, 96, 106},      {VK_F4, 62, 87, 97, 107},    {VK_F5, 63, 88, 98, 108},
    {VK_F6, 64, 89, 99, 109},      {VK_F7, 65, 90, 100, 110},   {VK_F8, 66, 91, 101, 111},
    {VK_F9, 67, 92, 102, 112},     {VK_F10, 68, 93, 103, 113},  {VK_F11, 133, 135, 137, 139},
    {VK_F12, 134, 136, 138, 140},
};

// Alt with a letter or digit gave 0 and the key's own scan code (digits 120-129).
constexpr uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                         49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

std::optional<KeyEvent> Scan(uint8_t scanCode) { return KeyEvent{0, scanCode}; }
std::optional<KeyEvent> Character(uint8_t character) { return KeyEvent{character, 0}; }

// Keys whose event may come without its character (Wine gives Esc none).
std::optional<uint8_t> ControlCharacterOf(uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_ESCAPE: return 27;
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<KeyEvent> PcKeyOf(const ConsoleKeyPress& press) {
  for (const ExtendedKey& key : ExtendedKeys) {
    if (key.virtualKey != press.virtualKey) continue;
    if (press.alt) return Scan(key.alt);
    if (press.ctrl) return Scan(key.ctrl);
    return Scan(press.shift ? key.shifted : key.plain);
  }
  if (press.alt) {
    if (press.virtualKey >= 'A' && press.virtualKey <= 'Z') return Scan(LetterScanCodes[press.virtualKey - 'A']);
    if (press.virtualKey >= '1' && press.virtualKey <= '9')
      return Scan(static_cast<uint8_t>(120 + press.virtualKey - '1'));
    if (press.virtualKey == '0') return Scan(129);
  }
  if (press.virtualKey == VK_TAB && press.shift) return Scan(15);
  if (press.character == 0) {
    if (std::optional<uint8_t> control = ControlCharacterOf(press.virtualKey)) return Character(*control);
    return std::nullopt;  // Shift, Ctrl, Alt, Caps Lock and the like on their own
  }
  if (press.character < 32 || press.character == 127) return Character(static_cast<uint8_t>(press.character));
  const int character = Cp437FromUnicode(press.character);
  if (character < 0) return std::nullopt;
  return Character(static_cast<uint8_t>(character));
}
