// Host game integration: the add-on's entry in LORD's 3RDPARTY.DAT and its FLUSHKO.BAT.
// Install.cpp: the I and U dialogues; AddonList.cpp: reading and changing the add-on list;
// StartBatch.cpp: the batch file that starts the add-on.
#pragma once
#include <string>
#include <string_view>

// I on the main menu: adds the entry (creating the list when the operator agrees) and
// writes FLUSHKO.BAT. Every outcome is reported on screen; the main menu is restored.
void InstallAddon();
// U on the main menu: takes the entry out of the list and erases FLUSHKO.BAT.
void UninstallAddon();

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
