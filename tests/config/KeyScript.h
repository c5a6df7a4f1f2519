// Key scripts as strings: "\0" followed by a scan code is a key without a character.
#pragma once
#include <string>
#include <string_view>

#include "console/HeadlessConsole.h"

inline std::string Extended(uint8_t scanCode) { return {'\0', static_cast<char>(scanCode)}; }

inline std::string Repeat(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

inline void TypeKeys(HeadlessConsole& console, std::string_view keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0' && i + 1 < keys.size()) console.PressExtended(static_cast<uint8_t>(keys[++i]));
    else console.Press(static_cast<uint8_t>(keys[i]));
  }
}
