/*
 * Translates between key scripts and key events in both directions. ScriptKeys parses a script
 * into events, looking up braced names through NamedKeyEvent, and Keys queues those events on the
 * headless console, as extended keys when the character is zero. KeyScriptLiteral goes the other
 * way, writing each event through LiteralOf as a table name, a ScanN name, a doubled brace, an
 * escape or the plain character.
 */
#include "support/KeyScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "console/Console.h"

namespace {

// An extended key has character 0 and a scan code; any other key has a character and scan code 0.
struct NamedKey {
  std::string_view name;
  KeyEvent key;
};

// clang-format off
constexpr NamedKey NamedKeys[] = {
    {"Enter", {KeyEnter, 0}},   {"Esc", {KeyEsc, 0}},       {"Bs", {KeyBackspace, 0}},
    {"Tab", {9, 0}},            {"CtrlC", {KeyCtrlC, 0}},   {"Up", {0, ScanUp}},
    {"Down", {0, ScanDown}},    {"Left", {0, ScanLeft}},    {"Right", {0, ScanRight}},
    {"Home", {0, ScanHome}},    {"End", {0, ScanEnd}},      {"Ins", {0, ScanInsert}},
    {"Del", {0, ScanDelete}},   {"PgUp", {0, ScanPageUp}},  {"PgDn", {0, ScanPageDown}},
    {"F1", {0, ScanF1}},        {"F2", {0, 60}},            {"F3", {0, 61}},
    {"F4", {0, 62}},            {"F5", {0, 63}},            {"F6", {0, 64}},
    {"F7", {0, 65}},            {"F8", {0, 66}},            {"F9", {0, 67}},
    {"F10", {0, ScanF10}},      {"F11", {0, ScanF11}},      {"F12", {0, ScanF12}},
    {"ShiftF1", {0, 84}},       {"ShiftF2", {0, 85}},       {"ShiftF3", {0, 86}},
    {"ShiftF4", {0, 87}},       {"ShiftF5", {0, 88}},       {"ShiftF6", {0, 89}},
    {"ShiftF7", {0, 90}},       {"ShiftF8", {0, 91}},       {"ShiftF9", {0, 92}},
    {"ShiftF10", {0, 93}},
};
// clang-format on

// Alt with a letter gives the scan code of the letter's key, numbered along the keyboard's rows.
constexpr std::string_view LetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr uint8_t LetterRowScanCodes[] = {16, 30, 44};

// The table is searched first, then Alt with one letter from LetterRows, then ScanN. Anything else
// fails the test and yields an empty event.
KeyEvent NamedKeyEvent(std::string_view name) {
  for (const NamedKey& named : NamedKeys)
    if (named.name == name) return named.key;
  for (size_t row = 0; row < std::size(LetterRows) && name.size() == 4 && name.substr(0, 3) == "Alt"; ++row) {
    const size_t at = LetterRows[row].find(name[3]);
    // The scan code is the row's first code plus the letter's position: AltS is on row 1 at index
    // 1, so 30 + 1 = 31.
    if (at != std::string_view::npos) return {0, static_cast<uint8_t>(LetterRowScanCodes[row] + at)};
  }
  uint8_t scanCode = 0;
  // The digits must fill everything after "Scan" and fit in uint8_t, so {Scan256} and {Scan7x}
  // fail.
  const std::string_view digits = name.substr(std::min<size_t>(4, name.size()));
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), scanCode);
  if (name.substr(0, 4) == "Scan" && !digits.empty() && error == std::errc() && end == digits.data() + digits.size())
    return {0, scanCode};
  ADD_FAILURE() << "no key is named {" << name << "}";
  return {};
}

// The name of a key in the table, or "".
std::string_view NameOf(KeyEvent key) {
  for (const NamedKey& named : NamedKeys)
    if (named.key.character == key.character && (key.character != 0 || named.key.scanCode == key.scanCode))
      return named.name;
  return {};
}

std::string LiteralOf(KeyEvent key) {
  if (const std::string_view name = NameOf(key); !name.empty()) return "{" + std::string(name) + "}";
  // An extended key that is not in the table falls back to {ScanN}, with the code in decimal.
  if (key.character == 0) return "{Scan" + std::to_string(key.scanCode) + "}";
  const char c = static_cast<char>(key.character);
  if (c == '{') return "{{";
  if (c == '\\' || c == '"') return std::string{'\\', c};
  if (key.character >= 32 && key.character < 127) return std::string(1, c);
  char octal[8];
  // Any other byte becomes a three-digit octal escape: 200 becomes "\310".
  std::snprintf(octal, sizeof octal, "\\%03o", key.character);
  return octal;
}

}  // namespace

std::string KeyScriptLiteral(const std::vector<KeyEvent>& keys) {
  std::string literal;
  for (const KeyEvent& key : keys) literal += LiteralOf(key);
  return literal;
}

std::vector<KeyEvent> ScriptKeys(std::string_view script) {
  std::vector<KeyEvent> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    // "{{" yields one '{' key by stepping i past the first brace. A '{' with no closing '}' is
    // taken as a plain character.
    const bool brace = script.substr(i, 2) == "{{";
    const size_t end = script[i] == '{' && !brace ? script.find('}', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      i += brace ? 1 : 0;
      keys.push_back({static_cast<uint8_t>(script[i]), 0});
      continue;
    }
    // The name between the braces is looked up, and i jumps to the closing brace so that the
    // loop's ++i steps past it.
    keys.push_back(NamedKeyEvent(script.substr(i + 1, end - i - 1)));
    i = end;
  }
  return keys;
}

void Keys(HeadlessConsole& console, std::string_view script) {
  for (const KeyEvent& key : ScriptKeys(script)) {
    // Scan-only keys go through PressExtended; every other key goes through Press.
    if (key.character == 0) console.PressExtended(key.scanCode);
    else console.Press(key.character);
  }
}

std::string Repeat(std::string_view script, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += script;
  return all;
}
