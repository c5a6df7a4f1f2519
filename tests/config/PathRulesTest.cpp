// The path rules: piece lengths, and what a path may hold to stand in a batch command.
#include "config/PathRules.h"

#include <gtest/gtest.h>

#include <string>

struct PathCase {
  std::string path;
  bool valid;
};

TEST(PathRules, PiecesOfAtMostEightCharacters) {
  const PathCase cases[] = {
      {"C:\\ABCDEFGH\\", true},
      {"C:\\ABCDEFGHI\\", false},
      {"C:\\ABCDEFGHI", false},
      {"C:\\ABCDEFGH", true},
      {"C:\\", true},
      {"\\LORD\\", true},
      {"LORD\\", true},
      {"C:\\DOORS\\LORD\\", true},
      {"", true},
      {"ABCDEFGHI", false},
      {"ABCDEFGHI\\LORD\\", false},
      {"C:\\DOORS\\ABCDEFGHI\\X\\", false},
      {"C:\\\\\\", true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathPiecesValid(c.path), c.valid);
  }
}

TEST(PathRules, CharactersThatABatchCommandCannotTake) {
  const PathCase cases[] = {
      {"C:\\DOORS\\LORD\\", true},
      {"C:\\LORD 2\\", false},
      {"C:\\A&B\\", false},
      {"C:\\A|B\\", false},
      {"C:\\A<B\\", false},
      {"C:\\A>B\\", false},
      {"C:\\A^B\\", false},
      {"C:\\A%B\\", false},
      {"C:\\A\"B\\", false},
      {"C:\\A\tB\\", false},
      {std::string("C:\\A\x7F\\"), false},
      {"C:\\A_B-1.X\\", true},
      {"", true},
      // A colon only after a drive letter, at the start, then the root: anything else would
      // give FLUSHKO.BAT a drive line that runs a program, or a CD line missing a letter.
      {"C:", true},
      {"d:\\X\\", true},
      {"LORD:\\X\\", false},
      {"C:LORD\\", false},
      {"1:\\X\\", false},
      {":\\X\\", false},
      {"C:\\A:B\\", false},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathCharactersSafe(c.path), c.valid);
  }
}

// A stored path holds at most 255 characters, the trailing backslash that storing adds
// included.
TEST(PathRules, ThePathWithItsBackslashFitsTwoHundredFiftyFive) {
  auto pieces = [](size_t length) {  // pieces of 8 and a backslash, cut to length
    std::string path;
    while (path.size() < length) path += (path.size() % 9 == 8) ? '\\' : 'A';
    return path;
  };
  ASSERT_EQ(pieces(255).back(), 'A');
  const PathCase cases[] = {
      {pieces(254), true},         {pieces(255), false}, {pieces(254) + "\\", true},
      {pieces(255) + "\\", false}, {"", true},           {"C:\\", true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path.size());
    EXPECT_EQ(PathFitsCapacity(c.path), c.valid);
  }
}

// One rule wherever a path is stored: pieces, capacity and characters together.
TEST(PathRules, AValidPathKeepsEveryRule) {
  const PathCase cases[] = {
      {"C:\\DOORS\\LORD\\", true}, {"C:\\ABCDEFGHI\\", false},     {"C:\\LO:RD\\", false},
      {"C:\\MY LORD\\", false},    {std::string(255, 'A'), false}, {"", true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathValid(c.path), c.valid);
  }
}
