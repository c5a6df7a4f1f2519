// The monster data. MonsterFile: BENEMY.DAT's 239-byte MonsterRecord, its byte layout and
// the numbering by level; DefaultMonsters: the built-in set of 131; ResetMonsters: the R
// function that writes it; MonsterEditor: the M function that browses and edits the file.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dos/RecordFile.h"

// By bare name, in the current directory (not in the add-on's path).
constexpr std::string_view MonsterFileName = "BENEMY.DAT";
constexpr int MonsterRecordSize = 239;
constexpr int MonsterLevels = 12;
constexpr int MonstersPerLevel = 11;       // levels 1 to 11; level 12 has one fewer
constexpr int CompleteMonsterCount = 131;  // records in a complete file
constexpr int MonsterNameCapacity = 60;    // also the weapon's
constexpr int MonsterMessageCapacity = 100;

// Byte offsets of the fields. A text is a length byte and then its capacity in bytes.
namespace MonsterOffset {
constexpr int Name = 0;  // length byte + 60
constexpr int Strength = 61;
constexpr int Gold = 65;
constexpr int Weapon = 69;  // length byte + 60
constexpr int ExperiencePoints = 130;
constexpr int HitPoints = 134;
constexpr int DeathMessage = 138;  // length byte + 100, to the end of the record
}  // namespace MonsterOffset

using MonsterBytes = std::array<uint8_t, MonsterRecordSize>;

struct MonsterRecord {
  std::string Name;  // at most 60 characters, stored as typed (colour codes not interpreted)
  int32_t Strength = 0;
  int32_t Gold = 0;
  std::string Weapon;  // at most 60 characters
  int32_t ExperiencePoints = 0;
  int32_t HitPoints = 0;
  std::string DeathMessage;  // at most 100 characters
  // The record as read. Encoding starts from it, so the bytes behind each text, and the
  // length byte of a text that was not changed, go back exactly as they came.
  MonsterBytes Bytes{};
};

// A length byte above a text's capacity is read as the capacity: nothing past the field.
MonsterRecord DecodeMonsterRecord(const uint8_t* bytes);
// Texts longer than their capacity are cut at it.
MonsterBytes EncodeMonsterRecord(const MonsterRecord& monster);

// Reads record `index` afresh under its lock, lets `change` alter it and writes it back in
// one write at its place, so that only the changed field differs from what the file held;
// the file at fileName is the one written. False when the record is no longer in the file.
bool UpdateMonsterRecord(RecordFile& file, std::string_view fileName, long index,
                         const std::function<void(MonsterRecord&)>& change);

// The numbering by level: monster n of level L is record 11 x (L - 1) + (n - 1).
struct MonsterPlace {
  int level = 1;   // 1 to 12
  int number = 1;  // 1 to the level's count
};
int MonstersOnLevel(int level);  // 11, and 10 on level 12
int MonsterRecordIndex(int level, int number);
MonsterPlace MonsterPlaceOfRecord(int recordIndex);
