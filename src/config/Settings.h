// The configuration: FLUSHKO.CFG and the five settings held for the whole run.
// Settings.cpp: the file's reading and writing; PathRules.cpp: what a stored path may hold;
// FirstTimeSetup.h: the dialogue that creates the file; SetupEditor.cpp: the setup screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct SettingsRecord {
  std::string LordPath;   // host game's directory, upper case, ending in a backslash once set
  std::string AddonPath;  // the add-on's directory, same form
  int16_t FightsPerDay = 0;
  int16_t RandomMessages = 0;
  int16_t ChallengesPerDay = 0;
};

extern SettingsRecord Settings;

// The configuration file, by bare name in the current directory.
constexpr std::string_view SettingsFileName = "FLUSHKO.CFG";
// Its shape: the two paths and the three numbers, one a line, each of at most 255 characters.
constexpr int SettingsFileLines = 5;
constexpr size_t SettingsLineCapacity = 255;

// The most that the first-time dialogue and the setup screen store for each number.
constexpr int16_t FightsPerDayLimit = 99;
constexpr int16_t RandomMessagesLimit = 99;
constexpr int16_t ChallengesPerDayLimit = 10;

// At start: when FLUSHKO.CFG exists, its first two lines become the two paths.
void LoadSettingsPaths();
// At setup, when FLUSHKO.CFG exists: all five lines; a missing line reads as empty.
void LoadSettings();
// The five lines, each with CR LF but the fifth only when endLastLine; the old file is
// replaced safely.
void WriteSettingsFile(bool endLastLine);
// Lines 1 to 4 with CR LF, line 5 without a line end.
void SaveSettings();

// A typed number as a setting: converted in 32 bits, then held to -32768..limit, so that
// no value wraps around through its low 16 bits.
int16_t SettingFromText(std::string_view text, int16_t limit);
// A number line of the file: the same, with no limit but that of 16 bits.
int16_t StoredSettingFromText(std::string_view text);
