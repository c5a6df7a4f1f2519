// Small player files for the player tests: records built from a name and a handle.
#pragma once
#include <string>
#include <vector>

#include "players/PlayerFile.h"

inline PlayerRecord SamplePlayer(std::string name, std::string handle) {
  PlayerRecord player;
  player.Name = std::move(name);
  player.Handle = std::move(handle);
  player.Account = 3;
  player.Alive = 1;
  player.FightsLeft = 10;
  return player;
}

inline std::string EncodedPlayer(const PlayerRecord& player) {
  std::string bytes(PlayerRecordSize, '\0');
  EncodePlayerRecord(player, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

inline std::string PlayerFileBytes(const std::vector<PlayerRecord>& players) {
  std::string bytes;
  for (const PlayerRecord& player : players) bytes += EncodedPlayer(player);
  return bytes;
}

// Players named "Player 1" .. "Player n" with handles "H1" .. "Hn".
inline std::vector<PlayerRecord> NumberedPlayers(int count) {
  std::vector<PlayerRecord> players;
  for (int i = 1; i <= count; ++i)
    players.push_back(SamplePlayer("Player " + std::to_string(i), "H" + std::to_string(i)));
  return players;
}
