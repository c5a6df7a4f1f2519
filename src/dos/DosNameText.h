// The text of DOS names, the same on every platform; for the platforms' DosNames files only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

bool IsDriveLetter(char c);
bool IsSlash(char c);  // either one: DOS takes '/' as well as '\\'
// The names between the slashes, empty ones dropped.
std::vector<std::string> SplitPieces(std::string_view path);
bool HasWildcard(const std::string& piece);
