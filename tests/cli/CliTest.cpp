/*
 * The fixture for the command-line tests and its helpers. The constructor and every Run reset the
 * program's global state, and Run calls RunCommandLine in this process with string streams for the
 * output and the error output. DriveContents takes a sorted snapshot of every file, so a test can
 * show that nothing was written. The fuzz builders fill whole record files with seeded random
 * bytes and then set each text's length byte within its capacity.
 */
#include "cli/CliTest.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "cli/CommandLine.h"
#include "monsters/MonsterFile.h"
#include "players/PlayerFile.h"

namespace fs = std::filesystem;

CliTest::CliTest() {
  ResetProgramState();
  drive.MakeDirectory("LORD");
  drive.ChangeTo("FLUSHKO");
}

CommandResult CliTest::Run(std::initializer_list<std::string> arguments) {
  ResetProgramState();  // each run of the program starts afresh
  // argv[0] is the program's name, as a shell passes it. The c_str pointers stay valid because the
  // caller's argument list lives until Run returns.
  std::vector<const char*> argv{"flushcfg"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::ostringstream out, err;
  CommandResult result;
  result.status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

void CliTest::WriteSettings() { drive.WriteFile("FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3"); }

std::string CliTest::WriteDemoPlayers() {
  const std::string path = drive.Path("FLUSHKO/FPLYRS.DAT").string();
  // Runs the built make_players tool with --demo and requires exit status 0. The bytes are read
  // back so that callers can compare later results against them.
  const std::string command = std::string(FLUSHCFG_BUILD_DIR) + "/make_players --demo " + path;
  EXPECT_EQ(std::system(command.c_str()), 0);
  return drive.ReadFile("FLUSHKO/FPLYRS.DAT");
}

std::vector<std::pair<std::string, std::string>> CliTest::DriveContents() const {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(drive.Root())) {
    // Directories are skipped, so only regular files and their bytes take part in the comparison.
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), drive.Root()).string();
    files.emplace_back(relative, drive.ReadFile(relative));
  }
  // Sorting by path makes two snapshots independent of the directory iteration order, so they
  // compare equal when the files match.
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

// Sets only the length byte, from 0 up to capacity inclusive (0 to 20 for a handle); the text
// bytes after it keep their random values.
void FuzzText(std::mt19937& random, uint8_t* field, int capacity) {
  field[0] = static_cast<uint8_t>(random() % static_cast<unsigned>(capacity + 1));
}

std::string RandomBytes(std::mt19937& random, size_t count) {
  std::string bytes(count, '\0');
  // & 0xFF keeps the low 8 bits of each 32-bit draw.
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

}  // namespace

// The same count and seed always give the same bytes, because an mt19937 sequence is fixed by its
// seed; this keeps a failing case reproducible.
std::string FuzzedPlayers(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes = RandomBytes(random, static_cast<size_t>(count) * PlayerRecordSize);
  for (int k = 0; k < count; ++k) {
    auto* record = reinterpret_cast<uint8_t*>(bytes.data()) + k * PlayerRecordSize;
    FuzzText(random, record + PlayerOffset::Name, PlayerNameCapacity);
    FuzzText(random, record + PlayerOffset::Handle, PlayerHandleCapacity);
  }
  return bytes;
}

std::string FuzzedMonsters(unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes = RandomBytes(random, static_cast<size_t>(CompleteMonsterCount) * MonsterRecordSize);
  for (int k = 0; k < CompleteMonsterCount; ++k) {
    auto* record = reinterpret_cast<uint8_t*>(bytes.data()) + k * MonsterRecordSize;
    FuzzText(random, record + MonsterOffset::Name, MonsterNameCapacity);
    FuzzText(random, record + MonsterOffset::Weapon, MonsterNameCapacity);
    FuzzText(random, record + MonsterOffset::DeathMessage, MonsterMessageCapacity);
  }
  return bytes;
}
