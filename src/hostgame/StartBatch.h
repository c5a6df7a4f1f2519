// FLUSHKO.BAT, the batch file in LORD's directory that starts the add-on.
#pragma once
#include <string>
#include <string_view>

struct DriveSplit {
  std::string drive;      // "C:", or empty when the path names no drive
  std::string directory;  // from the root, without leading or trailing backslash
};

// C:\DOORS\LORD\ gives C: and DOORS\LORD; \LORD\ and LORD\ give no drive and LORD.
DriveSplit SplitDrive(std::string_view path);
// FLUSHKO.BAT in LordPath: to the add-on's directory, FLUSHKO.EXE %1, and back.
void WriteStartBatch();
std::string StartBatchContents();  // the bytes WriteStartBatch writes
std::string StartBatchName();      // FLUSHKO.BAT in LordPath
