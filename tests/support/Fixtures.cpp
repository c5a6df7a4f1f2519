#include "support/Fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "shell/Startup.h"

namespace fs = std::filesystem;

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

std::vector<std::string> TempDrive::Entries(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path(relative))) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void ResetProgramState() { ResetStartState(); }
