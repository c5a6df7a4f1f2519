/*
 * Converts BENEMY.DAT records between their 239 bytes and MonsterRecord, and maps record indexes
 * to level and monster number. Decoding keeps the raw bytes in the record, and encoding starts
 * from them. UpdateMonsterRecord joins the two around RecordFile::UpdateRecord: it decodes the
 * bytes it is handed, applies the change and copies the encoded bytes back over them.
 */
#include "monsters/MonsterFile.h"

#include <algorithm>
#include <cstring>

#include "dos/RecordFields.h"

MonsterRecord DecodeMonsterRecord(const uint8_t* bytes) {
  MonsterRecord monster;
  std::memcpy(monster.Bytes.data(), bytes, MonsterRecordSize);
  monster.Name = ReadShortString(bytes + MonsterOffset::Name, MonsterNameCapacity);
  monster.Strength = ReadInt32(bytes + MonsterOffset::Strength);
  monster.Gold = ReadInt32(bytes + MonsterOffset::Gold);
  monster.Weapon = ReadShortString(bytes + MonsterOffset::Weapon, MonsterNameCapacity);
  monster.ExperiencePoints = ReadInt32(bytes + MonsterOffset::ExperiencePoints);
  monster.HitPoints = ReadInt32(bytes + MonsterOffset::HitPoints);
  monster.DeathMessage = ReadShortString(bytes + MonsterOffset::DeathMessage, MonsterMessageCapacity);
  return monster;
}

MonsterBytes EncodeMonsterRecord(const MonsterRecord& monster) {
  MonsterBytes bytes = monster.Bytes;
  WriteShortString(bytes.data() + MonsterOffset::Name, MonsterNameCapacity, monster.Name);
  WriteInt32(bytes.data() + MonsterOffset::Strength, monster.Strength);
  WriteInt32(bytes.data() + MonsterOffset::Gold, monster.Gold);
  WriteShortString(bytes.data() + MonsterOffset::Weapon, MonsterNameCapacity, monster.Weapon);
  WriteInt32(bytes.data() + MonsterOffset::ExperiencePoints, monster.ExperiencePoints);
  WriteInt32(bytes.data() + MonsterOffset::HitPoints, monster.HitPoints);
  WriteShortString(bytes.data() + MonsterOffset::DeathMessage, MonsterMessageCapacity, monster.DeathMessage);
  return bytes;
}

bool UpdateMonsterRecord(RecordFile& file, std::string_view fileName, long index,
                         const std::function<void(MonsterRecord&)>& change) {
  return file.UpdateRecord(fileName, index, [&](uint8_t* bytes) {
    MonsterRecord monster = DecodeMonsterRecord(bytes);
    change(monster);
    const MonsterBytes changed = EncodeMonsterRecord(monster);
    // The encoded array is exactly MonsterRecordSize bytes, so exactly one record's bytes are
    // written back.
    std::copy(changed.begin(), changed.end(), bytes);
  });
}

// Level 12 holds 10 monsters, so 11 x 11 + 10 = 131 records in all.
int MonstersOnLevel(int level) { return level == MonsterLevels ? MonstersPerLevel - 1 : MonstersPerLevel; }

// Level 3, monster 4: 11 x 2 + 3 gives record 25.
int MonsterRecordIndex(int level, int number) { return MonstersPerLevel * (level - 1) + (number - 1); }

MonsterPlace MonsterPlaceOfRecord(int recordIndex) {
  // The reverse of MonsterRecordIndex: record 25 gives 25 / 11 + 1 = level 3 and 25 % 11 + 1 =
  // monster 4.
  return MonsterPlace{recordIndex / MonstersPerLevel + 1, recordIndex % MonstersPerLevel + 1};
}
