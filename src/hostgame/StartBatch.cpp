/*
 * Builds FLUSHKO.BAT from Settings. SplitDrive breaks each path into a drive and a directory.
 * StartBatchContents turns them into lines that go to the add-on's drive and directory, run
 * FLUSHKO.EXE with the first argument, and return to LORD's. WriteStartBatch creates the file at
 * StartBatchName and writes those bytes.
 */
#include "hostgame/StartBatch.h"

#include "config/Settings.h"
#include "dos/DosNames.h"
#include "dos/TextFile.h"

DriveSplit SplitDrive(std::string_view path) {
  DriveSplit split;
  if (path.find(':') != std::string_view::npos) {
    // The drive is the first two characters; the backslash after the colon is skipped.
    split.drive = std::string(path.substr(0, 2));
    if (path.size() > 3) split.directory = std::string(path.substr(3));
  } else {
    split.directory = std::string(!path.empty() && path.front() == '\\' ? path.substr(1) : path);
  }
  if (!split.directory.empty() && split.directory.back() == '\\') split.directory.pop_back();
  return split;
}

std::string StartBatchName() { return FileInDirectory(Settings.LordPath, "FLUSHKO.BAT"); }

std::string StartBatchContents() {
  const DriveSplit lord = SplitDrive(Settings.LordPath);
  const DriveSplit addon = SplitDrive(Settings.AddonPath);
  std::string batch = "@ECHO OFF\r\n";
  if (!addon.drive.empty()) batch += addon.drive + "\r\n";
  batch += "CD\\" + addon.directory + "\r\n";
  batch += "FLUSHKO.EXE %1\r\n";
  if (!lord.drive.empty()) batch += lord.drive + "\r\n";
  return batch + "CD\\" + lord.directory;  // the last line ends the file without a line end
}

void WriteStartBatch() {
  TextFile batch = TextFile::Create(StartBatchName());
  batch.Write(StartBatchContents());
  batch.Close();
}
