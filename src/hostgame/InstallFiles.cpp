#include "hostgame/InstallFiles.h"

#include "config/PathRules.h"
#include "config/Settings.h"
#include "dos/DosNames.h"
#include "hostgame/AddonList.h"
#include "hostgame/StartBatch.h"

namespace {

bool SetupDone() { return FileExists(SettingsFileName) && !Settings.AddonPath.empty(); }

// Both paths go into FLUSHKO.BAT's commands, where a blank or a special character would
// split, redirect or expand them; only a hand-edited FLUSHKO.CFG can hold one.
bool PathsFitBatch() { return PathCharactersSafe(Settings.LordPath) && PathCharactersSafe(Settings.AddonPath); }

}  // namespace

InstallOutcome InstallFiles(MissingList missingList) {
  if (!SetupDone()) return InstallOutcome::SetupNotDone;
  if (!PathsFitBatch()) return InstallOutcome::PathsUnfit;
  if (!FileExists(AddonListName())) {
    if (missingList == MissingList::Leave) return InstallOutcome::ListMissing;
    CreateAddonList();
    WriteStartBatch();
    return InstallOutcome::ListCreated;
  }
  if (ReadAddonList().entryIndex) {
    if (FileExists(StartBatchName())) return InstallOutcome::AlreadyInstalled;
    WriteStartBatch();
    return InstallOutcome::BatchRestored;
  }
  AppendEntry();
  WriteStartBatch();
  return InstallOutcome::Installed;
}

UninstallOutcome UninstallFiles() {
  if (!FileExists(AddonListName())) return UninstallOutcome::ListMissing;
  const AddonList list = ReadAddonList();
  if (!list.entryIndex) return UninstallOutcome::NotInstalled;
  RewriteWithoutEntry(list);
  // A batch file already gone is no failure: the entry is out of the list either way.
  if (FileExists(StartBatchName())) EraseFile(StartBatchName());
  return UninstallOutcome::Removed;
}
