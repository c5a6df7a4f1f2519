#include "config/FirstTimeSetup.h"

#include <string>

#include "config/PathRules.h"
#include "config/Settings.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Cursor.h"
#include "console/FieldEditor.h"
#include "console/Prompts.h"
#include "dos/DosNames.h"
#include "dos/UpperCase.h"

namespace {

constexpr int PathFieldColumn = 5;  // after the prompt "  : "

struct NumberQuestion {
  std::string_view prompt;
  int16_t emptyGives;
  int16_t limit;
  int16_t SettingsRecord::*setting;
};

constexpr NumberQuestion NumberQuestions[] = {
    {"  `2Enter amount of fights per day `0(ENTER for 5).", 5, FightsPerDayLimit, &SettingsRecord::FightsPerDay},
    {"  `2Enter amount of random bathroom messages `0(ENTER for 6).", 6, RandomMessagesLimit,
     &SettingsRecord::RandomMessages},
    {"  `2Enter amount of challenges per day `0(ENTER for 3).", 3, ChallengesPerDayLimit,
     &SettingsRecord::ChallengesPerDay},
};

// The current directory, ending in exactly one backslash (C:\ at a root).
std::string DefaultPath() {
  std::string path = CurrentDirectory();
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

// Empty for a path that may be stored; the setup screen and install apply the same rules.
std::string_view PathFaultMessage(std::string_view path) {
  if (!PathPiecesValid(path) || !PathFitsCapacity(path)) {
    return "  `%Invalid length of directory. (you went over 8 characters somewhere)";
  }
  if (!PathCharactersSafe(path)) return "  `%Invalid directory. (a colon only after the drive, no blanks or symbols)";
  return {};
}

std::string AskPath() {
  const std::string defaultPath = DefaultPath();
  WriteColor("  `2: `%" + defaultPath);
  std::string path = UpperCase(EditPathLine(defaultPath));
  if (const std::string_view fault = PathFaultMessage(path); !fault.empty()) {
    WriteLineEnd();
    WriteColorLine(fault);
    path.clear();
    WriteLineEnd();
    MorePrompt();
  }
  if (!path.empty() && path.back() != '\\') {
    ShowTrailingSlashMessage();
    path += '\\';
  }
  return path;
}

int16_t AskNumber(const NumberQuestion& question) {
  WriteColorLine(question.prompt);
  WriteColor("  `2: `%");
  const std::string line = ConsoleReadLine();
  return line.empty() ? question.emptyGives : SettingFromText(line, question.limit);
}

}  // namespace

std::string EditPathLine(const std::string& defaultText) {
  // The caller has written the default after the prompt; the cursor is shown for the whole dialogue.
  const FieldLayout layout{.row = CursorRow(),
                           .firstColumn = PathFieldColumn,
                           .accepted = PathKeys(),
                           .upperCaseKeys = true,
                           .escCancels = false};
  return EditField(layout, defaultText).text;
}

void CreateSettings() {
  ShowCursor();
  ClearScreen();
  WriteLineEnd();
  WriteLineEnd();
  WriteColorLine("  `%Creating configuration file for the first time...");
  WriteLineEnd();
  WriteColorLine("  `2Enter path to LORD");
  Settings.LordPath = AskPath();
  WriteLineEnd();
  WriteLineEnd();
  WriteColorLine("  `2Enter path to the Flushko");
  Settings.AddonPath = AskPath();
  WriteLineEnd();
  WriteLineEnd();
  for (size_t i = 0; i < std::size(NumberQuestions); ++i) {
    Settings.*NumberQuestions[i].setting = AskNumber(NumberQuestions[i]);
    if (i + 1 < std::size(NumberQuestions)) WriteLineEnd();
  }
  // All five lines end with CR LF here, unlike SaveSettings; the game reads both alike.
  WriteSettingsFile(true);
  HideCursor();
}
