// The test backend: keys from a script, a virtual clock, and the screen open to inspection.
#pragma once
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Backend.h"
#include "console/Screen.h"

// Thrown when a test's script has no key left: the test fails instead of hanging.
struct OutOfKeys : std::logic_error {
  OutOfKeys() : std::logic_error("the test's key script ran out of keys") {}
};

class HeadlessConsole : public ConsoleBackend {
 public:
  // Installs itself as the console's backend (StartConsole) and uninstalls on destruction.
  HeadlessConsole();
  ~HeadlessConsole() override;
  HeadlessConsole(const HeadlessConsole&) = delete;
  HeadlessConsole& operator=(const HeadlessConsole&) = delete;

  // Queues the characters of text as keys, in order.
  void Type(std::string_view text);
  void Press(uint8_t character);
  void PressExtended(uint8_t scanCode);  // a key without a character
  size_t KeysLeft() const { return keys_.size(); }

  // What the screen shows now: row text (80 characters, code page 437), one cell's colours.
  std::string Row(int row) const;
  std::string RowTrimmed(int row) const;  // without trailing blanks
  uint8_t Attribute(int column, int row) const;
  int Foreground(int column, int row) const { return Attribute(column, row) & 0x0F; }
  int Background(int column, int row) const { return (Attribute(column, row) >> 4) & 0x07; }

  long long elapsedMs = 0;  // virtual clock, advanced by Pause
  int bells = 0;
  int presents = 0;
  std::vector<Screen> shown;  // the screen at every key wait and pause, in order
  int pauses = 0;

  void Present(const Screen& screen) override;
  KeyEvent ReadKey() override;
  void Sleep(int milliseconds) override;
  void Bell() override;

 private:
  std::deque<KeyEvent> keys_;
};
