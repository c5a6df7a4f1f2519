#include "config/SetupEditor.h"

#include <string>

#include "config/FirstTimeSetup.h"
#include "config/PathRules.h"
#include "config/Settings.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/FieldEditor.h"
#include "console/MarkerMenu.h"
#include "console/Prompts.h"
#include "console/ScreenSave.h"
#include "dos/DosNames.h"
#include "dos/UpperCase.h"

namespace {

constexpr int FirstItemRow = 5;
constexpr int FieldColumn = 30;  // every label is 29 columns wide
constexpr int MessageRow = 12;
constexpr int PathFieldWidth = 33;
constexpr int NumberFieldWidth = 4;

// One row of the setup screen: a path (path set) or a number (number set, with its limit).
struct SetupItem {
  std::string_view label;
  std::string SettingsRecord::*path;
  int16_t SettingsRecord::*number;
  int16_t limit;
};

constexpr SetupItem SetupItems[] = {
    {"  `2[`51`2] Path to LORD         : `0", &SettingsRecord::LordPath, nullptr, 0},
    {"  `2[`52`2] Path to the Flushko  : `0", &SettingsRecord::AddonPath, nullptr, 0},
    {"  `2[`53`2] Fights Per Day       : `0", nullptr, &SettingsRecord::FightsPerDay, FightsPerDayLimit},
    {"  `2[`54`2] Random Messages      : `0", nullptr, &SettingsRecord::RandomMessages, RandomMessagesLimit},
    {"  `2[`55`2] Challenges Per Day   : `0", nullptr, &SettingsRecord::ChallengesPerDay, ChallengesPerDayLimit},
};

constexpr MarkerMenu SetupMenu{FirstItemRow, "12345", "Q"};
static_assert(SetupMenu.rowLetters.size() == std::size(SetupItems));
static_assert(std::size(SetupItems) == SettingsFileLines);  // one row for each line of the file

int RowOf(int item) { return FirstItemRow + item - 1; }

// A field opens in blue over its width with the current value in white and the cursor shown.
// Letters show as typed; a path is upper-cased only when the field is closed (StorePath).
FieldLayout LayoutOf(const SetupItem& item, int row) {
  const int width = item.path ? PathFieldWidth : NumberFieldWidth;
  return FieldLayout{.row = row,
                     .firstColumn = FieldColumn,
                     .openBlanks = width,
                     .redrawBlanks = width,
                     .background = Blue,
                     .showsCursor = true,
                     .rightLimit = width,
                     .accepted = item.path ? PathKeys() : CharacterRange('0', '9')};
}

// The field's key loop until it gives a text. Enter on an empty text opens the field again
// with the current value; Esc restores the screen saved before it opened and gives "".
std::string RunField(const SetupItem& item, int row) {
  for (;;) {
    const std::string current = item.path ? Settings.*item.path : std::to_string(Settings.*item.number);
    const FieldResult result = EditField(LayoutOf(item, row), current);
    if (result.cancelled) {
      RestoreScreen();
      return {};
    }
    if (!result.text.empty()) return result.text;
  }
}

void StorePath(const SetupItem& item, std::string path) {
  path = UpperCase(path);
  // A blank or a batch special (only from a hand-edited file) or a colon that is no drive's
  // would break FLUSHKO.BAT.
  if (!PathValid(path)) {
    MoveCursor(1, MessageRow);
    WriteLineEnd();
    WriteColorLine("  `0Invalid directory.");
    WriteColorLine("  `2Try again.");
    WriteLineEnd();
    MorePrompt();
    RestoreScreen();
    return;
  }
  if (path.back() != '\\') {
    MoveCursor(1, MessageRow);
    ShowTrailingSlashMessage();
    path += '\\';
    RestoreScreen();
  }
  Settings.*item.path = path;
}

}  // namespace

void DrawSetupScreen() {
  ClearScreen();
  WriteLineEnd();
  WriteLineEnd();
  WriteColorLine("  `%Setting up the Flushko");
  WriteLineEnd();
  for (const SetupItem& item : SetupItems) {
    if (item.path) {
      WriteColorLine(std::string(item.label) + Settings.*item.path);
    } else {
      WriteColor(item.label);
      WriteNumber(Settings.*item.number);
      WriteLineEnd();
    }
  }
  WriteLineEnd();
  WriteColorLine("  `2[`5Q`2]uit");
  DrawSelectionMarker();
}

void EditSetupField(int item) {
  const SetupItem& setupItem = SetupItems[item - 1];
  const int row = RowOf(item);
  SaveScreen();
  const std::string text = RunField(setupItem, row);
  if (text.empty()) return;
  if (setupItem.path) {
    StorePath(setupItem, text);
  } else {
    Settings.*setupItem.number = SettingFromText(text, setupItem.limit);
  }
  DrawSetupScreen();
}

MenuOnScreen RunSetupEditor() {
  const int menuRow = MarkerRow;
  if (FileExists(SettingsFileName)) LoadSettings();
  else CreateSettings();
  MarkerRow = FirstItemRow;
  DrawSetupScreen();
  for (char choice = ReadMenuChoice(SetupMenu); choice != 'Q'; choice = ReadMenuChoice(SetupMenu)) {
    if (choice >= '1' && choice <= '5') EditSetupField(choice - '0');
  }
  SaveSettings();
  MarkerRow = menuRow;
  return MenuOnScreen::Covered;
}
