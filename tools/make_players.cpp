// Writes player files FPLYRS.DAT to a host path, in the record encoding the editor uses:
//   make_players --demo OUTFILE   a dozen players to try every function of the player editor
//   make_players OUTFILE COUNT    COUNT (1 to 32767) numbered players, for benchmarks
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

PlayerRecord FromDemo(const DemoPlayer& d, int index) {
  PlayerRecord p;
  p.Name = d.name;
  p.Handle = d.handle;
  p.Account = d.account;
  p.BeerChallenges = d.beer;
  p.ContestsWon = d.contests;
  p.TimesRelieved = d.timesRelieved;
  p.FightsLeft = d.fightsLeft;
  uint8_t* const marks[] = {&p.ChallengedYet, &p.OrderedDrink, &p.Laid, &p.VisitedTroll,
                            &p.Alive,         &p.Relieved,     &p.SearchedYet};
  for (int i = 0; i < 7; ++i) *marks[i] = d.marks[i] == '1' ? 1 : 0;
  // The add-on's own bytes hold something, so that an edit can be seen to keep them.
  p.Bytes[79] = static_cast<uint8_t>(index + 1);
  p.Bytes[87] = 0x5A;
  p.Bytes[88] = static_cast<uint8_t>(0xA0 + index);
  return p;
}

PlayerRecord Numbered(int i) {
  PlayerRecord p;
  p.Name = "Player Number " + std::to_string(i);
  p.Handle = "Handle" + std::to_string(i);
  p.Account = static_cast<uint8_t>(i % 200);
  p.BeerChallenges = static_cast<int16_t>(i % 50);
  p.ContestsWon = static_cast<int16_t>(i % 7);
  p.TimesRelieved = static_cast<int16_t>(i % 13);
  p.FightsLeft = static_cast<uint8_t>(i % 100);
  p.Alive = i % 9 != 0;
  p.OrderedDrink = i % 2;
  p.Laid = i % 3 == 0;
  return p;
}

int WritePlayers(const char* path, const std::vector<PlayerRecord>& players) {
  std::string bytes(players.size() * PlayerRecordSize, '\0');
  for (size_t i = 0; i < players.size(); ++i)
    EncodePlayerRecord(players[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * PlayerRecordSize);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_players: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: make_players --demo OUTFILE\n       make_players OUTFILE COUNT (1-32767)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::vector<PlayerRecord> players;
  if (std::string(argv[1]) == "--demo") {
    int index = 0;
    for (const DemoPlayer& d : DemoPlayers) players.push_back(FromDemo(d, index++));
    return WritePlayers(argv[2], players);
  }
  char* end = nullptr;
  const long count = std::strtol(argv[2], &end, 10);
  if (*end != '\0' || count < 1 || count > 32767) return Usage();
  for (int i = 1; i <= count; ++i) players.push_back(Numbered(i));
  return WritePlayers(argv[1], players);
}
