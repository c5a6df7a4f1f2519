#include "support/Fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/Settings.h"
#include "console/ScreenSave.h"
#include "dos/HostEnvironment.h"
#include "shell/MenuPicture.h"

namespace fs = std::filesystem;

TempDrive::TempDrive() {
  root_ = MakeScratchDirectory("flushcfg-test-");
  previousDirectory_ = fs::current_path();
  if (const char* drives = std::getenv("FLUSHKO_DRIVES")) {
    hadDrives_ = true;
    previousDrives_ = drives;
  }
  SetHostVariable("FLUSHKO_DRIVES", "C=" + root_.string());
  fs::current_path(root_);
}

TempDrive::~TempDrive() {
  std::error_code ignored;
  fs::current_path(previousDirectory_, ignored);
  if (hadDrives_) SetHostVariable("FLUSHKO_DRIVES", previousDrives_);
  else ClearHostVariable("FLUSHKO_DRIVES");
  fs::remove_all(root_, ignored);
}

void TempDrive::ChangeTo(std::string_view relative) {
  MakeDirectory(relative);
  fs::current_path(Path(relative));
}

void TempDrive::MakeDirectory(std::string_view relative) const { fs::create_directories(Path(relative)); }

std::string TempDrive::ReadFile(std::string_view relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing file " << relative;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDrive::WriteFile(std::string_view relative, std::string_view bytes) const {
  fs::create_directories(Path(relative).parent_path());
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempDrive::Exists(std::string_view relative) const { return fs::exists(Path(relative)); }

void ResetProgramState() {
  ResetSavedScreen();
  MarkerRow = 9;
  Settings = SettingsRecord{};
}
