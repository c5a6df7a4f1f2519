#include "monsters/MonsterFile.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t ReadInt32(const uint8_t* bytes) {
  const uint32_t bits = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                        uint32_t{bytes[3]} << 24;
  int32_t value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void WriteInt32(uint8_t* bytes, int32_t value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::string ReadText(const uint8_t* field, int capacity) {
  const int length = std::min<int>(field[0], capacity);
  return std::string(reinterpret_cast<const char*>(field + 1), static_cast<size_t>(length));
}

// An unchanged text keeps its length byte as read, even one above the capacity: the
// add-on may rely on it, and the editor never showed more than the capacity anyway.
void WriteText(uint8_t* field, int capacity, std::string_view text) {
  if (ReadText(field, capacity) == text) return;
  const size_t length = std::min(text.size(), static_cast<size_t>(capacity));
  field[0] = static_cast<uint8_t>(length);
  std::memcpy(field + 1, text.data(), length);
}

}  // namespace

MonsterRecord DecodeMonsterRecord(const uint8_t* bytes) {
  MonsterRecord monster;
  std::memcpy(monster.Bytes.data(), bytes, MonsterRecordSize);
  monster.Name = ReadText(bytes + MonsterOffset::Name, MonsterNameCapacity);
  monster.Strength = ReadInt32(bytes + MonsterOffset::Strength);
  monster.Gold = ReadInt32(bytes + MonsterOffset::Gold);
  monster.Weapon = ReadText(bytes + MonsterOffset::Weapon, MonsterNameCapacity);
  monster.ExperiencePoints = ReadInt32(bytes + MonsterOffset::ExperiencePoints);
  monster.HitPoints = ReadInt32(bytes + MonsterOffset::HitPoints);
  monster.DeathMessage = ReadText(bytes + MonsterOffset::DeathMessage, MonsterMessageCapacity);
  return monster;
}

MonsterBytes EncodeMonsterRecord(const MonsterRecord& monster) {
  MonsterBytes bytes = monster.Bytes;
  WriteText(bytes.data() + MonsterOffset::Name, MonsterNameCapacity, monster.Name);
  WriteInt32(bytes.data() + MonsterOffset::Strength, monster.Strength);
  WriteInt32(bytes.data() + MonsterOffset::Gold, monster.Gold);
  WriteText(bytes.data() + MonsterOffset::Weapon, MonsterNameCapacity, monster.Weapon);
  WriteInt32(bytes.data() + MonsterOffset::ExperiencePoints, monster.ExperiencePoints);
  WriteInt32(bytes.data() + MonsterOffset::HitPoints, monster.HitPoints);
  WriteText(bytes.data() + MonsterOffset::DeathMessage, MonsterMessageCapacity, monster.DeathMessage);
  return bytes;
}

int MonstersOnLevel(int level) { return level == MonsterLevels ? MonstersPerLevel - 1 : MonstersPerLevel; }

int MonsterRecordIndex(int level, int number) { return MonstersPerLevel * (level - 1) + (number - 1); }

MonsterPlace MonsterPlaceOfRecord(int recordIndex) {
  return MonsterPlace{recordIndex / MonstersPerLevel + 1, recordIndex % MonstersPerLevel + 1};
}
