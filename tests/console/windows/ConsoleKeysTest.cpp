// Windows console key events become the keys the DOS program saw from the BIOS.
#include <gtest/gtest.h>
#include <windows.h>

#include "console/terminal/windows/ConsoleKeys.h"

namespace {

// One translation: what labels the case, press is the console event given to PcKeyOf, delivered
// says whether any key results, and character and scanCode are checked only then.
struct KeyCase {
  const char* what;
  ConsoleKeyPress press;
  bool delivered;
  uint8_t character;
  uint8_t scanCode;
};

TEST(ConsoleKeys, EventsBecomeBiosKeys) {
  // Flags left out of a press list are value-initialised to false, so {VK_F1, 0} and {VK_F1, 0,
  // true} differ only in the third field; F1 alone and with each modifier give four different scan
  // codes (59, 84, 94, 104).
  const KeyCase cases[] = {
      {"a letter", {'A', u'a'}, true, 'a', 0},
      {"a shifted letter", {'A', u'A', true}, true, 'A', 0},
      {"Enter", {VK_RETURN, u'\r'}, true, 13, 0},
      {"Esc without its character, as Wine sends it", {VK_ESCAPE, 0}, true, 27, 0},
      {"Backspace", {VK_BACK, 8}, true, 8, 0},
      {"Ctrl-C as a key", {'C', 3, false, true}, true, 3, 0},
      {"a code page 437 letter", {0, u'\u00e9'}, true, 130, 0},
      {"a line glyph", {0, u'\u2550'}, true, 205, 0},
      {"a character code page 437 lacks", {0, u'\u20ac'}, false, 0, 0},
      {"Shift alone", {VK_SHIFT, 0, true}, false, 0, 0},
      {"cursor up", {VK_UP, 0}, true, 0, 72},
      {"cursor down", {VK_DOWN, 0}, true, 0, 80},
      {"cursor left", {VK_LEFT, 0}, true, 0, 75},
      {"cursor right", {VK_RIGHT, 0}, true, 0, 77},
      {"Home", {VK_HOME, 0}, true, 0, 71},
      {"End", {VK_END, 0}, true, 0, 79},
      {"PgUp", {VK_PRIOR, 0}, true, 0, 73},
      {"PgDn", {VK_NEXT, 0}, true, 0, 81},
      {"Ins", {VK_INSERT, 0}, true, 0, 82},
      {"Del", {VK_DELETE, 0}, true, 0, 83},
      {"F1", {VK_F1, 0}, true, 0, 59},
      {"F10", {VK_F10, 0}, true, 0, 68},
      {"F11", {VK_F11, 0}, true, 0, 133},
      {"F12", {VK_F12, 0}, true, 0, 134},
      {"Shift-F1", {VK_F1, 0, true}, true, 0, 84},
      {"Ctrl-F1", {VK_F1, 0, false, true}, true, 0, 94},
      {"Alt-F1", {VK_F1, 0, false, false, true}, true, 0, 104},
      {"Shift-F12", {VK_F12, 0, true}, true, 0, 136},
      {"Ctrl-Left", {VK_LEFT, 0, false, true}, true, 0, 115},
      {"Ctrl-Home", {VK_HOME, 0, false, true}, true, 0, 119},
      {"Alt-Up", {VK_UP, 0, false, false, true}, true, 0, 152},
      {"shifted cursor right moves as cursor right", {VK_RIGHT, 0, true}, true, 0, 77},
      {"Alt-X", {'X', u'x', false, false, true}, true, 0, 45},
      {"Alt-1", {'1', u'1', false, false, true}, true, 0, 120},
      {"Alt-0", {'0', u'0', false, false, true}, true, 0, 129},
      {"Shift-Tab", {VK_TAB, 9, true}, true, 0, 15},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<KeyEvent> key = PcKeyOf(c.press);
    // A wrong delivery ends the test at that case, so the cases after it are not checked.
    ASSERT_EQ(key.has_value(), c.delivered);
    // Presses that give no key, such as Shift alone or a character with no code page 437 byte,
    // have no fields to compare.
    if (!key) continue;
    EXPECT_EQ(key->character, c.character);
    // A key with a character has scan code 0, and one without a character has character 0, so both
    // fields are needed: Alt-X is character 0 with scan code 45, not an x.
    EXPECT_EQ(key->scanCode, c.scanCode);
  }
}

}  // namespace
