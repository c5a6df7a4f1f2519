// FLUSHKO.CFG: its numbers, its reading and its writing.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/Settings.h"
#include "support/Fixtures.h"

struct NumberCase {
  std::string text;
  int16_t limit;
  int16_t stored;
};

// Typed numbers: converted in 32 bits and held to -32768..limit, never wrapped.
TEST(SettingNumbers, TypedTextBecomesTheStoredSetting) {
  // Worked cases: "65535" in 16 bits would be -1, yet it is held to the limit 99; "2147483648",
  // past 32 bits, still comes out at the limit 10; "$1F" is read as 31.
  const NumberCase cases[] = {
      {" 12", 99, 12},   {"12 ", 99, 0},         {"$1F", 99, 31},
      {"-4", 99, -4},    {"abc", 99, 0},         {"", 99, 0},
      {"150", 99, 99},   {"15", 10, 10},         {"10", 10, 10},
      {"0", 10, 0},      {"99999", 99, 99},      {"-99999", 99, -32768},
      {"65535", 99, 99}, {"2147483648", 10, 10}, {"-99999999999", 99, -32768},
      {"+7", 99, 7},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" limit " + std::to_string(c.limit));
    EXPECT_EQ(SettingFromText(c.text, c.limit), c.stored);
  }
}

TEST(SettingNumbers, StoredLinesKeepTheirValueWithinSixteenBits) {
  // Reading applies no setup limit, only the 16-bit range.
  EXPECT_EQ(StoredSettingFromText("150"), 150) << "no limit of the setup applies when reading";
  EXPECT_EQ(StoredSettingFromText("40000"), 32767) << "not -25536 through the low 16 bits";
  EXPECT_EQ(StoredSettingFromText("65541"), 32767) << "not 5 through the low 16 bits";
  EXPECT_EQ(StoredSettingFromText("-99999"), -32768);
  EXPECT_EQ(StoredSettingFromText("$1F"), 31);
}

using SettingsFile = ProgramTest;

TEST_F(SettingsFile, SaveWritesTheFifthLineWithoutLineEnd) {
  // Settings are set directly here, so no dialogue limit applies; -4 is written with its sign.
  Settings = {"C:\\LORD\\", "D:\\GAMES\\FLUSHKO\\", 5, -4, 10};
  SaveSettings();
  EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\LORD\\\r\nD:\\GAMES\\FLUSHKO\\\r\n5\r\n-4\r\n10");
}

TEST_F(SettingsFile, LoadReadsBothFormsAlike) {
  // With and without the last CR LF the five settings read alike.
  for (const char* bytes : {"C:\\LORD\\\r\nC:\\FL\\\r\n5\r\n6\r\n3\r\n", "C:\\LORD\\\r\nC:\\FL\\\r\n5\r\n6\r\n3"}) {
    drive.WriteFile("FLUSHKO.CFG", bytes);
    Settings = {};
    LoadSettings();
    EXPECT_EQ(Settings.LordPath, "C:\\LORD\\");
    EXPECT_EQ(Settings.AddonPath, "C:\\FL\\");
    EXPECT_EQ(Settings.FightsPerDay, 5);
    EXPECT_EQ(Settings.RandomMessages, 6);
    EXPECT_EQ(Settings.ChallengesPerDay, 3);
  }
}

TEST_F(SettingsFile, MissingLinesReadAsEmptyAndZero) {
  drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FL\\\r\n");
  // The numbers read as 0 rather than keeping the 1, 2 and 3 set before.
  Settings = {"X", "Y", 1, 2, 3};
  LoadSettings();
  EXPECT_EQ(Settings.LordPath, "C:\\LORD\\");
  EXPECT_EQ(Settings.AddonPath, "C:\\FL\\");
  EXPECT_EQ(Settings.FightsPerDay, 0);
  EXPECT_EQ(Settings.RandomMessages, 0);
  EXPECT_EQ(Settings.ChallengesPerDay, 0);
}

TEST_F(SettingsFile, LongLineIsCutAtItsCapacityAndTheNextLineStillRead) {
  drive.WriteFile("FLUSHKO.CFG", "C:\\" + std::string(300, 'A') + "\r\nC:\\FL\\\r\n5\r\n6\r\n3");
  LoadSettings();
  // "C:\" plus 252 A's is 255 characters; the rest of the long line is dropped, not read as the
  // add-on path.
  EXPECT_EQ(Settings.LordPath, "C:\\" + std::string(252, 'A'));
  EXPECT_EQ(Settings.AddonPath, "C:\\FL\\");
  EXPECT_EQ(Settings.ChallengesPerDay, 3);
}

TEST_F(SettingsFile, HandEditedNumbersAreHeldNotWrapped) {
  // Both paths empty, then 40000 held at 32767, a leading blank before "$1F" still read as 31, and
  // "abc" read as 0.
  drive.WriteFile("FLUSHKO.CFG", "\r\n\r\n40000\r\n $1F\r\nabc");
  LoadSettings();
  EXPECT_EQ(Settings.FightsPerDay, 32767);
  EXPECT_EQ(Settings.RandomMessages, 31);
  EXPECT_EQ(Settings.ChallengesPerDay, 0);
}

TEST_F(SettingsFile, StartReadsOnlyThePaths) {
  LoadSettingsPaths();
  EXPECT_EQ(Settings.LordPath, "") << "no file: nothing changes";
  drive.WriteFile("flushko.cfg", "C:\\LORD\\\r\nC:\\FL\\\r\n5\r\n6\r\n3");
  LoadSettingsPaths();
  EXPECT_EQ(Settings.LordPath, "C:\\LORD\\") << "found whatever the host spelling";
  EXPECT_EQ(Settings.AddonPath, "C:\\FL\\");
  // The numbers in the file are not read: FightsPerDay stays 0 although the file holds 5.
  EXPECT_EQ(Settings.FightsPerDay, 0);
}
