/*
 * Holds the one SettingsRecord for the run and moves it to and from FLUSHKO.CFG as five lines: the
 * two paths, then the three numbers. Numbers pass through a clamp into the int16_t range, so a
 * typed or stored value cannot wrap.
 */
#include "config/Settings.h"

#include <limits>

#include "dos/DosNames.h"
#include "dos/NumberText.h"
#include "dos/TextFile.h"

SettingsRecord Settings;

namespace {
// A line that the file lacks reads as empty.
std::string ReadSettingsLine(TextFile& file) {
  // Reading stops at the end of the file, so in a file with fewer than five lines the later lines
  // read as empty text.
  return file.AtEnd() ? std::string() : file.ReadLine(SettingsLineCapacity);
}
}  // namespace

int16_t SettingFromText(std::string_view text, int16_t limit) {
  // Values above limit become limit and values below -32768 become -32768; e.g. "150" with limit
  // 99 gives 99.
  return static_cast<int16_t>(ClampNumber(ConvertNumberText(text), std::numeric_limits<int16_t>::min(), limit));
}

int16_t StoredSettingFromText(std::string_view text) {
  return SettingFromText(text, std::numeric_limits<int16_t>::max());
}

void LoadSettingsPaths() {
  // A missing file leaves both paths as they were.
  if (!FileExists(SettingsFileName)) return;
  TextFile file = TextFile::OpenForReading(SettingsFileName);
  Settings.LordPath = ReadSettingsLine(file);
  Settings.AddonPath = ReadSettingsLine(file);
  file.Close();
}

void LoadSettings() {
  // Unlike LoadSettingsPaths, this does not check that the file exists; the caller checks first.
  TextFile file = TextFile::OpenForReading(SettingsFileName);
  Settings.LordPath = ReadSettingsLine(file);
  Settings.AddonPath = ReadSettingsLine(file);
  Settings.FightsPerDay = StoredSettingFromText(ReadSettingsLine(file));
  Settings.RandomMessages = StoredSettingFromText(ReadSettingsLine(file));
  Settings.ChallengesPerDay = StoredSettingFromText(ReadSettingsLine(file));
  file.Close();
}

void WriteSettingsFile(bool endLastLine) {
  TextFile file = TextFile::Create(SettingsFileName);
  file.WriteLine(Settings.LordPath);
  file.WriteLine(Settings.AddonPath);
  file.WriteLine(std::to_string(Settings.FightsPerDay));
  file.WriteLine(std::to_string(Settings.RandomMessages));
  // The fifth line gets no line end here; the CR LF is added only when endLastLine is set.
  file.Write(std::to_string(Settings.ChallengesPerDay));
  if (endLastLine) file.Write("\r\n");
  file.Close();
}

// The game reads the file as it stands: here the fifth line ends right after its last digit.
void SaveSettings() { WriteSettingsFile(false); }
