#include "config/PathRules.h"

#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Prompts.h"
#include "dos/UpperCase.h"

namespace {
constexpr size_t LongestPiece = 8;    // DOS 8.3: a directory name has at most 8 characters
constexpr size_t PathCapacity = 255;  // a short string's
// A command interpreter would split, redirect, pipe or expand at these.
constexpr std::string_view BatchSpecials = " &|<>^%\"";

// FLUSHKO.BAT takes the first two characters of a path with a colon as its drive line and
// skips the third: only "X:" at the start, then the root or nothing, gives a sound batch.
bool ColonOnlyAfterDrive(std::string_view path) {
  const size_t colon = path.find(':');
  if (colon == std::string_view::npos) return true;
  const char drive = UpperCaseChar(path[0]);
  return colon == 1 && drive >= 'A' && drive <= 'Z' && path.find(':', 2) == std::string_view::npos &&
         (path.size() == 2 || path[2] == '\\');
}
}  // namespace

bool PathPiecesValid(std::string_view path) {
  size_t pieceStart = 0;
  for (;;) {
    size_t pieceEnd = path.find('\\', pieceStart);
    if (pieceEnd == std::string_view::npos) return path.size() - pieceStart <= LongestPiece;
    if (pieceEnd - pieceStart > LongestPiece) return false;
    pieceStart = pieceEnd + 1;
  }
}

bool PathCharactersSafe(std::string_view path) {
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || BatchSpecials.find(c) != std::string_view::npos) return false;
  }
  return ColonOnlyAfterDrive(path);
}

bool PathFitsCapacity(std::string_view path) {
  const bool backslashToAdd = !path.empty() && path.back() != '\\';
  return path.size() + (backslashToAdd ? 1 : 0) <= PathCapacity;
}

bool PathValid(std::string_view path) {
  return PathPiecesValid(path) && PathFitsCapacity(path) && PathCharactersSafe(path);
}

CharacterSet PathKeys() { return CharactersOf("0123456789:\\") | CharacterRange('A', 'Z') | CharacterRange('a', 'z'); }

void ShowTrailingSlashMessage() {
  WriteLineEnd();
  WriteColorLine("  `2Dammit, now I have to do all the work, you lazy bastard.");
  WriteColorLine("  `0(you didn't put the trailing slash!)");
  WriteLineEnd();
  MorePrompt();
}
