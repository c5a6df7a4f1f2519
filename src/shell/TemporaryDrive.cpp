/*
 * Saves the working directory and any FLUSHKO_DRIVES value, then points both at a fresh scratch
 * directory; the destructor puts them back before removing the directory.
 */
#include "shell/TemporaryDrive.h"

#include <cstdlib>

#include "dos/HostEnvironment.h"

namespace fs = std::filesystem;

TemporaryDrive::TemporaryDrive(std::string_view namePrefix) {
  root_ = MakeScratchDirectory(std::string(namePrefix) + "-");
  previousDirectory_ = fs::current_path();
  if (const char* drives = std::getenv("FLUSHKO_DRIVES")) previousDrives_ = drives;
  SetHostVariable("FLUSHKO_DRIVES", "C=" + root_.string());
  fs::current_path(root_);
}

TemporaryDrive::~TemporaryDrive() {
  // The error_code overloads keep the destructor from throwing when the old directory is gone or
  // the removal fails.
  std::error_code ignored;
  fs::current_path(previousDirectory_, ignored);
  if (previousDrives_) SetHostVariable("FLUSHKO_DRIVES", *previousDrives_);
  else ClearHostVariable("FLUSHKO_DRIVES");
  fs::remove_all(root_, ignored);
}
