/*
 * Builds sysop-like drive trees for whole-program runs and checks them afterwards.
 * DataDriveLayoutOf turns the bits of a number into a layout, LayOutDataDrive writes the
 * directories and files that layout names below a root, and DataDriveFaults walks the tree after a
 * run to report the files left malformed. The player file is encoded record by record through
 * PlayerFileBytes, and the monster file is cut from the default monster contents.
 */
#include "support/DataDrive.h"

#include <fstream>
#include <regex>
#include <vector>

#include "dos/HostFile.h"
#include "monsters/DefaultMonsters.h"
#include "players/PlayerFile.h"
#include "support/Records.h"

namespace fs = std::filesystem;

const char* const DataDriveSettings = "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3";
const char* const DataDriveOtherAddon = "C:\\LORD\\DOORS\\PIGSTY.BAT *\r\n`2Wallow in the `0Pig Sty\r\n";

namespace {

// A 50-character name, colour codes and a lone backquote in handles, amounts at their limits.
std::string PlayerBytes(int count) {
  // Handles are picked by index modulo the table size, so with six players each handle appears
  // exactly once.
  const char* const handles[] = {"Bobbin", "`4Red `%Mabel", "Tobias", "ROBYN", "ivo", "Grub`"};
  std::vector<PlayerRecord> players(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    PlayerRecord& player = players[static_cast<size_t>(i)];
    player.Name = i == 0 ? std::string(50, 'B') : "Player " + std::to_string(i + 1);
    player.Handle = handles[static_cast<size_t>(i) % std::size(handles)];
    // Players 0 and 3 are dead; FightsLeft runs 0, 7, 14, 21, 28, 35; BeerChallenges alternates
    // between the int16_t limits, starting at -32768 for player 0.
    player.Alive = i % 3 != 0;
    player.FightsLeft = static_cast<uint8_t>(i * 7 % 100);
    player.BeerChallenges = static_cast<int16_t>(i % 2 ? 32767 : -32768);
  }
  return PlayerFileBytes(players);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Each field takes two bits, and any non-zero pair means present: bits 0-1 the settings, bits 2-3
// the add-on list, bits 4-5 index PlayerCounts, bits 6-7 index MonsterCounts. Example: 0x5D is 01
// 01 11 01, giving settings, add-on list, 1 player and 7 monsters. Higher bits are ignored.
DataDriveLayout DataDriveLayoutOf(unsigned choice) {
  constexpr int PlayerCounts[] = {0, 1, 6, 6};
  constexpr int MonsterCounts[] = {0, 7, 131, 131};
  DataDriveLayout layout;
  layout.settings = (choice & 3) != 0;
  layout.addonList = (choice >> 2 & 3) != 0;
  layout.players = PlayerCounts[choice >> 4 & 3];
  layout.monsters = MonsterCounts[choice >> 6 & 3];
  return layout;
}

void LayOutDataDrive(const fs::path& root, const DataDriveLayout& layout) {
  fs::create_directories(root / "LORD");
  fs::create_directories(root / "FLUSHKO");
  if (layout.settings) WriteFile(root / "FLUSHKO/FLUSHKO.CFG", DataDriveSettings);
  if (layout.addonList) WriteFile(root / "LORD/3RDPARTY.DAT", DataDriveOtherAddon);
  if (layout.players > 0) WriteFile(root / "FLUSHKO/FPLYRS.DAT", PlayerBytes(layout.players));
  // The monster file is a prefix of the default contents cut at a record boundary: 7 monsters give
  // 7 * MonsterRecordSize bytes.
  if (layout.monsters > 0)
    WriteFile(root / "FLUSHKO/BENEMY.DAT",
              DefaultMonsterFileContents().substr(0, static_cast<size_t>(layout.monsters) * MonsterRecordSize));
}

std::string DataDriveFaults(const fs::path& root, const DataDriveLayout& layout) {
  // Two text lines, then three signed integers, each followed by a line end except the last, whose
  // line end is optional.
  static const std::regex settingsForm("([^\r\n]*\r\n){2}(-?[0-9]+\r\n){2}-?[0-9]+(\r\n)?");
  std::string faults;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    const std::string where = fs::relative(entry.path(), root).string();
    const auto size = entry.file_size();
    // Names are matched at any depth, so a stray copy anywhere below root is checked too.
    if ((name == "FPLYRS.DAT" || name == "FPLYRS2.DAT") && size % PlayerRecordSize != 0)
      faults += where + " holds " + std::to_string(size) + " bytes, no whole number of players; ";
    if (name == "BENEMY.DAT" && size % MonsterRecordSize != 0)
      faults += where + " holds " + std::to_string(size) + " bytes, no whole number of monsters; ";
    std::string bytes;  // an unreadable file fails the comparisons below
    if (name == "FLUSHKO.CFG" || name == "3RDPARTY.DAT") ReadHostFile(entry.path().string(), bytes);
    // The exact laid-out text passes as well, so an untouched file is never reported; a rewritten
    // one must match the five-line form.
    if (name == "FLUSHKO.CFG" && bytes != DataDriveSettings && !std::regex_match(bytes, settingsForm))
      faults += where + " is not five lines: \"" + bytes + "\"; ";
    // The other add-on's entry only has to survive as a substring, whatever lines were added
    // around it, and it is checked only when the list was laid out.
    if (layout.addonList && where == "LORD/3RDPARTY.DAT" && bytes.find(DataDriveOtherAddon) == std::string::npos)
      faults += where + " lost the other add-on's entry: \"" + bytes + "\"; ";
  }
  return faults;
}
