#include "dos/DosNameText.h"

// The same on every platform: DOS names as text, before any file is looked at.
bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsSlash(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitPieces(std::string_view path) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : path) {
    if (IsSlash(c)) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

bool HasWildcard(const std::string& piece) { return piece.find_first_of("*?") != std::string::npos; }
