#include "hostgame/Install.h"

#include "config/PathRules.h"
#include "config/Settings.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/DosNames.h"
#include "console/Prompts.h"
#include "console/ScreenSave.h"
#include "hostgame/AddonList.h"

namespace {

constexpr int MessageRow = 22;
constexpr int DoneRow = 19;

// The bottom-of-screen dialogue: the message held by <MORE>, then the screen as it was.
void ShowMessage(std::string_view message, int row = MessageRow) {
  SaveScreen();
  MoveCursor(1, row);
  WriteColorLine(message);
  WriteLineEnd();
  MorePrompt();
  RestoreScreen();
}

bool SetupDone() { return FileExists(SettingsFileName) && !Settings.AddonPath.empty(); }

// Both paths go into FLUSHKO.BAT's commands, where a blank or a special character would
// split, redirect or expand them; only a hand-edited FLUSHKO.CFG can hold one.
bool PathsFitBatch() { return PathCharactersSafe(Settings.LordPath) && PathCharactersSafe(Settings.AddonPath); }

// No list yet: asks whether to create it; Y (or Enter) creates it with the entry.
void OfferNewList() {
  SaveScreen();
  MoveCursor(1, MessageRow);
  WriteColorLine("  `03RDPARTY.DAT file not found.");
  WriteLineEnd();
  WriteColor("  `2Would you like to create it ([Y]/N)? : `0");
  if (AskYesNo('Y') == 'Y') {
    WriteText("Yes!");
    WriteLineEnd();
    CreateAddonList();
    WriteStartBatch();
    WriteLineEnd();
    WriteColorLine("  `%File created, and the Flushko has been installed!");
  } else {
    WriteText("Nope.");
    WriteLineEnd();
    WriteLineEnd();
    WriteColorLine("  `%Well...fine then!");
  }
  WriteLineEnd();
  MorePrompt();
  RestoreScreen();
}

}  // namespace

void InstallAddon() {
  if (!SetupDone()) {
    ShowMessage("  `%You have not run setup!  `2Please do that now...");
    return;
  }
  if (!PathsFitBatch()) {
    ShowMessage("  `%Invalid directory in FLUSHKO.CFG!  `2Please fix it in setup...");
    return;
  }
  if (!FileExists(AddonListName())) {
    OfferNewList();
    return;
  }
  if (ReadAddonList().entryIndex) {
    ShowMessage("  `%The Flushko is already installed!");
    return;
  }
  AppendEntry();
  WriteStartBatch();
  ShowMessage("  `%Done!", DoneRow);
}

void UninstallAddon() {
  if (!FileExists(AddonListName())) {
    ShowMessage("  `03RDPARTY.DAT file not found.");
    return;
  }
  const AddonList list = ReadAddonList();
  if (!list.entryIndex) {
    ShowMessage("  `%You haven't even installed the damn thing yet!");
    return;
  }
  RewriteWithoutEntry(list);
  // A batch file already gone is no failure: the entry is out of the list either way.
  if (FileExists(StartBatchName())) EraseFile(StartBatchName());
  ShowMessage("  `%Uninstalled! `2(don't know why tho...)");
}
