#include "shell/DemoDrive.h"

#include <cstdint>
#include <string_view>

#include "dos/HostFile.h"
#include "monsters/DefaultMonsters.h"
#include "players/PlayerFile.h"

namespace {

struct DemoPlayer {
  const char* name;
  const char* handle;
  uint8_t account;
  int16_t beer, contests, timesRelieved;
  uint8_t fightsLeft;
  // Marks in the editor's order: challenged, drink, laid, troll, alive, relieved, searched.
  const char* marks;
};

// Handles holding "ob" (Bobbin, Tobias, ROBYN, Hobnail) give the search several candidates;
// Mabel's handle carries colour codes; Bartholomew's name has exactly 50 characters.
const DemoPlayer DemoPlayers[] = {
    {"Sir Aldric the Thirsty", "Aldric", 1, 3, 2, 1, 12, "1100110"},
    {"Mabel Stoutheart", "`4Red `%Mabel", 2, 7, 5, 0, 20, "0110101"},
    {"Bartholomew Quincy Fenwick-Harrowgate of Lower Dun", "Bobbin", 3, 0, 0, 4, 0, "0001100"},
    {"Old Tobias", "Tobias", 4, 12, 9, 2, 99, "1011111"},
    {"Rowena Blackbrook", "ROBYN", 5, -1, 0, 0, 5, "0000100"},
    {"Grub the Dwarf", "Grubby", 6, 32767, -32768, 30000, 1, "1111110"},
    {"Elspeth Wren", "Hobnail", 7, 1, 1, 1, 10, "0100101"},
    {"Fenwick the Pale", "Fenwick", 8, 0, 0, 0, 0, "0000000"},
    {"Ivo Dunmere", "ivo", 9, 4, 3, 7, 15, "1000111"},
    {"Wat Tyler", "Wat", 10, 2, 0, 0, 30, "0010100"},
    {"Gwendolyn Marsh", "Gwen", 11, 9, 8, 3, 3, "1101101"},
    {"Pip", "Pip", 12, 0, 1, 0, 50, "0000110"},
};

// The add-on list as LORD keeps it: a door's batch file, then its menu line with colour codes.
constexpr std::string_view DemoAddonList = "C:\\LORD\\DOORS\\PIGSTY.BAT *\r\n`2Wallow in the `0Pig Sty\r\n";

PlayerRecord FromDemo(const DemoPlayer& d, int index) {
  PlayerRecord p;
  p.Name = d.name;
  p.Handle = d.handle;
  p.Account = d.account;
  p.BeerChallenges = d.beer;
  p.ContestsWon = d.contests;
  p.TimesRelieved = d.timesRelieved;
  p.FightsLeft = d.fightsLeft;
  uint8_t* const marks[] = {&p.ChallengedYet, &p.OrderedDrink, &p.Laid,       &p.VisitedTroll,
                            &p.Alive,         &p.Relieved,     &p.SearchedYet};
  for (int i = 0; i < 7; ++i) *marks[i] = d.marks[i] == '1' ? 1 : 0;
  // The add-on's own bytes hold something, so that an edit can be seen to keep them.
  const uint8_t own[] = {static_cast<uint8_t>(index + 1), 0x5A, static_cast<uint8_t>(0xA0 + index)};
  static_assert(std::size(own) == std::size(PlayerOffset::AddonOwn));
  for (size_t i = 0; i < std::size(own); ++i) p.Bytes[static_cast<size_t>(PlayerOffset::AddonOwn[i])] = own[i];
  return p;
}

bool WriteDemoFile(const std::filesystem::path& path, std::string_view bytes) {
  return WriteHostFile(path.string(), bytes) == 0;
}

}  // namespace

std::string DemoPlayerFileContents() {
  std::string bytes(std::size(DemoPlayers) * PlayerRecordSize, '\0');
  for (size_t i = 0; i < std::size(DemoPlayers); ++i)
    EncodePlayerRecord(FromDemo(DemoPlayers[i], static_cast<int>(i)),
                       reinterpret_cast<uint8_t*>(bytes.data()) + i * PlayerRecordSize);
  return bytes;
}

bool MakeDemoDrive(const std::filesystem::path& root) {
  std::error_code error;
  std::filesystem::create_directories(root / "LORD", error);
  std::filesystem::create_directories(root / "FLUSHKO", error);
  return WriteDemoFile(root / "LORD" / "3RDPARTY.DAT", DemoAddonList) &&
         WriteDemoFile(root / "FLUSHKO" / "FPLYRS.DAT", DemoPlayerFileContents()) &&
         WriteDemoFile(root / "FLUSHKO" / "BENEMY.DAT", DefaultMonsterFileContents());
}
