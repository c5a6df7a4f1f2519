// A drive laid out as a sysop's, for runs of the whole program on random keys: C:\LORD\ with
// the add-on list, C:\FLUSHKO\ with the configuration and the data files. Free of the test
// framework, so that the fuzz target shares it.
#pragma once
#include <filesystem>
#include <string>

// The configuration and the other add-on's entry as laid out.
extern const char* const DataDriveSettings;
extern const char* const DataDriveOtherAddon;

struct DataDriveLayout {
  bool settings = true;   // FLUSHKO.CFG
  bool addonList = true;  // LORD\3RDPARTY.DAT with another add-on's entry
  int players = 6;        // FPLYRS.DAT records; 0: no file
  int monsters = 131;     // BENEMY.DAT records; 0: no file
};

// The layout that the low bits of choice pick: each file present, short or missing.
DataDriveLayout DataDriveLayoutOf(unsigned choice);
// Writes the files below root (which stands for C:\); the directories are made.
void LayOutDataDrive(const std::filesystem::path& root, const DataDriveLayout& layout);
// What is wrong with the files below root, or "" when all are well formed: record files a
// whole number of records, FLUSHKO.CFG five lines once rewritten, the other add-on still listed.
std::string DataDriveFaults(const std::filesystem::path& root, const DataDriveLayout& layout);
