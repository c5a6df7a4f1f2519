/*
 * Test backend. ReadKey hands out the keys queued by Type, Press and PressExtended in order.
 * Present and Sleep are recorded as snapshots, counts and virtual time. Row and Attribute read the
 * console's current screen.
 */
#include "console/HeadlessConsole.h"

#include "console/Console.h"

HeadlessConsole::HeadlessConsole() { StartConsole(this); }

HeadlessConsole::~HeadlessConsole() {
  // Uninstalls only if it is still the backend, so a HeadlessConsole installed later stays in
  // place.
  if (CurrentBackend() == this) StartConsole(nullptr);
}

void HeadlessConsole::Type(std::string_view text) {
  for (char c : text) Press(static_cast<uint8_t>(c));
}

void HeadlessConsole::Press(uint8_t character) { keys_.push_back(KeyEvent{character, 0}); }

void HeadlessConsole::PressExtended(uint8_t scanCode) { keys_.push_back(KeyEvent{0, scanCode}); }

std::string HeadlessConsole::Row(int row) const {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column)
    text.push_back(static_cast<char>(CurrentScreen().CharAt(column, row)));
  return text;
}

std::string HeadlessConsole::RowTrimmed(int row) const {
  std::string text = Row(row);
  // On an all-blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the whole row is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

uint8_t HeadlessConsole::Attribute(int column, int row) const { return CurrentScreen().AttributeAt(column, row); }

void HeadlessConsole::Present(const Screen& screen) {
  ++presents;
  shown.push_back(screen);
}

KeyEvent HeadlessConsole::ReadKey() {
  if (keys_.empty()) throw OutOfKeys();
  KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessConsole::Sleep(int milliseconds) {
  elapsedMs += milliseconds;
  ++pauses;
}

void HeadlessConsole::Bell() { ++bells; }
