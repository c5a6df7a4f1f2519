// DOS upper case: the letters a to z only; every other byte, code page 437's accented
// letters among them, stays as it is.
#pragma once
#include <string>
#include <string_view>

char UpperCaseChar(char character);
std::string UpperCase(std::string_view text);
