// Small player and monster records and files for the tests: records built from a few fields,
// their bytes, and files of numbered records that are easy to recognise.
#pragma once
#include <string>
#include <vector>

#include "monsters/MonsterFile.h"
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

inline std::string EncodedMonster(const MonsterRecord& monster) {
  const MonsterBytes bytes = EncodeMonsterRecord(monster);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline MonsterRecord DecodedMonster(const std::string& bytes) {
  return DecodeMonsterRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
}

inline MonsterRecord Monster(std::string name, int32_t strength, int32_t gold, std::string weapon, int32_t exp,
                             int32_t hitPoints, std::string message) {
  MonsterRecord m;
  m.Name = std::move(name);
  m.Strength = strength;
  m.Gold = gold;
  m.Weapon = std::move(weapon);
  m.ExperiencePoints = exp;
  m.HitPoints = hitPoints;
  m.DeathMessage = std::move(message);
  return m;
}

// Record k is "Monster k" with numbers derived from k, so each record is easy to recognise.
inline std::string NumberedMonsterFile(int count) {
  std::string bytes;
  for (int k = 0; k < count; ++k)
    bytes += EncodedMonster(Monster("Monster " + std::to_string(k), k + 1, 100 + k, "Club", 10 * k, 5 + k,
                                    "Dead number " + std::to_string(k)));
  return bytes;
}

inline std::string MonsterAt(const std::string& file, int record) {
  return file.substr(static_cast<size_t>(record) * MonsterRecordSize, MonsterRecordSize);
}
