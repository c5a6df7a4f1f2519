// What install and uninstall do to 3RDPARTY.DAT and FLUSHKO.BAT, without the screen: the
// dialogues and the command line share it.
#pragma once

enum class InstallOutcome {
  SetupNotDone,      // no FLUSHKO.CFG or no add-on path; nothing written
  PathsUnfit,        // a path that FLUSHKO.BAT's commands cannot take; nothing written
  ListMissing,       // no 3RDPARTY.DAT, and none to be created; nothing written
  ListCreated,       // a new list holding the entry, and FLUSHKO.BAT
  Installed,         // the entry appended to the list, and FLUSHKO.BAT
  AlreadyInstalled,  // the entry listed and FLUSHKO.BAT there; nothing written
  BatchRestored,     // the entry listed but FLUSHKO.BAT missing: FLUSHKO.BAT written
};
enum class MissingList { Leave, Create };

// Install's file work from Settings. An install cut short after the list was written is
// completed by writing the missing FLUSHKO.BAT; an existing one is never touched, as
// sysops edit it for their emulators.
InstallOutcome InstallFiles(MissingList missingList);

enum class UninstallOutcome {
  ListMissing,   // no 3RDPARTY.DAT; nothing written
  NotInstalled,  // no entry in the list; nothing written
  Removed,       // the entry out of the list and FLUSHKO.BAT erased
};

UninstallOutcome UninstallFiles();
