/*
 * Implements the test drive's file helpers, each resolving a slash-separated name below the
 * drive's root through Path, and a few process-wide helpers: the state reset, a file read that
 * gives "" on failure, and quoting for sh.
 */
#include "support/Fixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "dos/HostFile.h"
#include "shell/Startup.h"

namespace fs = std::filesystem;

// The directory is made first because current_path throws when the directory does not exist.
void TempDrive::ChangeTo(std::string_view relative) {
  MakeDirectory(relative);
  fs::current_path(Path(relative));
}

void TempDrive::MakeDirectory(std::string_view relative) const { fs::create_directories(Path(relative)); }

std::string TempDrive::ReadFile(std::string_view relative) const {
  std::string bytes;
  // A missing file fails the test, but the test goes on with whatever string is returned.
  EXPECT_EQ(ReadHostFile(Path(relative).string(), bytes), 0) << "missing file " << relative;
  return bytes;
}

void TempDrive::WriteFile(std::string_view relative, std::string_view bytes) const {
  // Parent directories are made first, so a nested name such as "LORD/3RDPARTY.DAT" can be written
  // on a fresh drive.
  fs::create_directories(Path(relative).parent_path());
  std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempDrive::Exists(std::string_view relative) const { return fs::exists(Path(relative)); }

std::vector<std::string> TempDrive::Entries(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Path(relative))) names.push_back(entry.path().filename().string());
  // Sorting keeps comparisons independent of the order in which the directory is listed.
  std::sort(names.begin(), names.end());
  return names;
}

void ResetProgramState() { ResetStartState(); }

std::string FileBytes(const std::filesystem::path& path) {
  std::string bytes;
  if (ReadHostFile(path.string(), bytes) != 0) bytes.clear();
  return bytes;
}

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  // Each quote closes the quoted text, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
