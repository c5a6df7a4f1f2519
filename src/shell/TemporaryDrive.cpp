#include "shell/TemporaryDrive.h"

#include <stdlib.h>

#include <stdexcept>

namespace fs = std::filesystem;

TemporaryDrive::TemporaryDrive(std::string_view namePrefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(namePrefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  root_ = pattern;
  previousDirectory_ = fs::current_path();
  if (const char* drives = getenv("FLUSHKO_DRIVES")) previousDrives_ = drives;
  setenv("FLUSHKO_DRIVES", ("C=" + root_.string()).c_str(), 1);
  fs::current_path(root_);
}

TemporaryDrive::~TemporaryDrive() {
  std::error_code ignored;
  fs::current_path(previousDirectory_, ignored);
  if (previousDrives_) setenv("FLUSHKO_DRIVES", previousDrives_->c_str(), 1);
  else unsetenv("FLUSHKO_DRIVES");
  fs::remove_all(root_, ignored);
}
