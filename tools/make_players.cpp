// Writes player files FPLYRS.DAT to a host path, in the record encoding the editor uses:
//   make_players --demo OUTFILE   a dozen players to try every function of the player editor
//   make_players OUTFILE COUNT    COUNT (1 to 32768, the most a file holds) numbered players, for benchmarks
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "players/PlayerFile.h"
#include "shell/DemoDrive.h"

namespace {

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
  p.OrderedDrink = static_cast<uint8_t>(i % 2);
  p.Laid = i % 3 == 0;
  return p;
}

std::string EncodePlayers(const std::vector<PlayerRecord>& players) {
  std::string bytes(players.size() * PlayerRecordSize, '\0');
  for (size_t i = 0; i < players.size(); ++i)
    EncodePlayerRecord(players[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * PlayerRecordSize);
  return bytes;
}

int WritePlayers(const char* path, const std::string& bytes) {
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
  std::fprintf(stderr, "usage: make_players --demo OUTFILE\n       make_players OUTFILE COUNT (1-%ld)\n", MostPlayers);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  if (std::string(argv[1]) == "--demo") return WritePlayers(argv[2], DemoPlayerFileContents());
  std::vector<PlayerRecord> players;
  char* end = nullptr;
  const long count = std::strtol(argv[2], &end, 10);
  if (*end != '\0' || count < 1 || count > MostPlayers) return Usage();
  for (int i = 1; i <= count; ++i) players.push_back(Numbered(i));
  return WritePlayers(argv[1], EncodePlayers(players));
}
