#include "hostgame/InstallFiles.h"

#include "config/PathRules.h"
#include "config/Settings.h"
#include "dos/DosNames.h"
#include "dos/WriteLock.h"
#include "hostgame/AddonList.h"
#include "hostgame/StartBatch.h"

namespace {

bool SetupDone() { return FileExists(SettingsFileName) && !Settings.AddonPath.empty(); }

// Both paths go into FLUSHKO.BAT's commands, where a blank or a special character would
// split, redirect or expand them; only a hand-edited FLUSHKO.CFG can hold one.
bool PathsFitBatch() { return PathCharactersSafe(Settings.LordPath) && PathCharactersSafe(Settings.AddonPath); }

}  // namespace

// The list's write lock is held through the whole change, FLUSHKO.BAT's included: two
// installs or uninstalls, from the screens or the command line, never interleave.
InstallOutcome InstallFiles(MissingList missingList) {
  if (!SetupDone()) return InstallOutcome::SetupNotDone;
  if (!PathsFitBatch()) return InstallOutcome::PathsUnfit;
  if (!FileExists(AddonListName())) {
    if (missingList == MissingList::Leave) return InstallOutcome::ListMissing;
    CreateAddonList();
    WriteStartBatch();
    return InstallOutcome::ListCreated;
  }
  const WriteLock lock = WriteLock::OnDosName(AddonListName());
  const AddonList list = ReadAddonList();
  if (list.entryIndex) {
    // Only our own entry stands for a cut-short install; another add-on's line that merely
    // holds the word leaves everything as it is.
    if (!list.ownEntry || FileExists(StartBatchName())) return InstallOutcome::AlreadyInstalled;
    WriteStartBatch();
    return InstallOutcome::BatchRestored;
  }
  AppendEntry();
  WriteStartBatch();
  return InstallOutcome::Installed;
}

UninstallOutcome UninstallFiles() {
  if (!FileExists(AddonListName())) return UninstallOutcome::ListMissing;
  const WriteLock lock = WriteLock::OnDosName(AddonListName());
  const AddonList list = ReadAddonList();
  if (!list.entryIndex) return UninstallOutcome::NotInstalled;
  // A batch file that cannot go stops the uninstall before the list changes.
  if (FileExists(StartBatchName())) CheckErasable(StartBatchName());
  RewriteWithoutEntry(list);
  // A batch file already gone is no failure: the entry is out of the list either way.
  if (FileExists(StartBatchName())) EraseFile(StartBatchName());
  return UninstallOutcome::Removed;
}
