// Host game integration: the add-on's entry in LORD's 3RDPARTY.DAT and its FLUSHKO.BAT.
// Install.cpp: the I and U dialogues; InstallFiles.cpp: what install and uninstall do to
// the files, without the screen; AddonList.cpp: reading and changing the add-on list;
// StartBatch.cpp: the batch file that starts the add-on.
#pragma once
#include <string>
#include <string_view>

// I on the main menu: adds the entry (creating the list when the operator agrees) and
// writes FLUSHKO.BAT. Every outcome is reported on screen; the main menu is restored.
void InstallAddon();
// U on the main menu: takes the entry out of the list and erases FLUSHKO.BAT.
void UninstallAddon();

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

struct DriveSplit {
  std::string drive;      // "C:", or empty when the path names no drive
  std::string directory;  // from the root, without leading or trailing backslash
};

// C:\DOORS\LORD\ gives C: and DOORS\LORD; \LORD\ and LORD\ give no drive and LORD.
DriveSplit SplitDrive(std::string_view path);
// FLUSHKO.BAT in LordPath: to the add-on's directory, FLUSHKO.EXE %1, and back.
void WriteStartBatch();
std::string StartBatchContents();  // the bytes WriteStartBatch writes
std::string StartBatchName();  // LordPath + "FLUSHKO.BAT"
