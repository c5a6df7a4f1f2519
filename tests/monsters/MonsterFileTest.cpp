// BENEMY.DAT records: the byte layout and the numbering by level.
#include <gtest/gtest.h>

#include "monsters/MonsterFile.h"
#include "support/Records.h"

namespace {

// Every field distinct, and marker bytes behind each text.
std::string HandMadeRecord() {
  // A zero-filled record of MonsterRecordSize bytes. Each text is a length byte followed by its
  // full capacity: 60 for the name, 60 for the weapon and 100 for the death message. The letters
  // n, w and d fill the unused tail of each text, so a test can tell whether encoding leaves those
  // bytes alone.
  std::string r(MonsterRecordSize, '\0');
  r[0] = 4;
  r.replace(1, 4, "Ogre");
  r.replace(5, 56, std::string(56, 'n'));
  r.replace(61, 4, "\x39\x05\x00\x00", 4);  // Strength 1337
  r.replace(65, 4, "\xFB\xFF\xFF\xFF", 4);  // Gold -5
  r[69] = 3;
  r.replace(70, 3, "Axe");
  r.replace(73, 57, std::string(57, 'w'));
  // Little-endian: 0x0A + 0xFA*256 + 0x09*65536 = 10 + 64000 + 589824 = 653834.
  r.replace(130, 4, "\x0A\xFA\x09\x00", 4);  // ExperiencePoints 653834
  r.replace(134, 4, "\x00\x00\x00\x80", 4);  // HitPoints -2147483648
  r[138] = 5;
  r.replace(139, 5, "Splat");
  r.replace(144, 95, std::string(95, 'd'));
  return r;
}

TEST(MonsterRecordLayout, ReadsEveryFieldAtItsOffset) {
  // Strength 1337 comes from 0x39 + 0x05*256 = 57 + 1280, and Gold reads the four 0xFF-ended bytes
  // as a signed -5.
  const MonsterRecord m = DecodedMonster(HandMadeRecord());
  EXPECT_EQ(m.Name, "Ogre");
  EXPECT_EQ(m.Strength, 1337);
  EXPECT_EQ(m.Gold, -5);
  EXPECT_EQ(m.Weapon, "Axe");
  EXPECT_EQ(m.ExperiencePoints, 653834);
  EXPECT_EQ(m.HitPoints, INT32_MIN);
  EXPECT_EQ(m.DeathMessage, "Splat");
}

TEST(MonsterRecordLayout, UnchangedRecordGoesBackByteForByte) {
  EXPECT_EQ(EncodedMonster(DecodedMonster(HandMadeRecord())), HandMadeRecord());
}

TEST(MonsterRecordLayout, ChangedTextKeepsTheBytesBehindIt) {
  MonsterRecord m = DecodedMonster(HandMadeRecord());
  m.Name = "Ox";
  m.Weapon = "Hammer";
  const std::string bytes = EncodedMonster(m);
  // The new length byte is 2 and "Ox" overwrites only bytes 1 and 2, so bytes 3 and 4 still hold
  // the "re" of "Ogre".
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x02"
                                            "Oxre",
                                            5));  // "re" was behind the old text
  EXPECT_EQ(bytes.substr(69, 7),
            "\x06"
            "Hammer");
  // "Hammer" takes bytes 70 to 75, so the filler from 76 to the end of the weapon field at 129 (54
  // bytes) must survive.
  EXPECT_EQ(bytes.substr(76, 54), std::string(54, 'w'));
  EXPECT_EQ(bytes.substr(138), HandMadeRecord().substr(138));
}

TEST(MonsterRecordLayout, NegativeNumbersAreTwosComplementLittleEndian) {
  // 0x01020304 is stored lowest byte first as 04 03 02 01, and 65536 is 0x00010000, which gives 00
  // 00 01 00.
  const std::string bytes = EncodedMonster(Monster("", -5, 0x01020304, "", -1, 65536, ""));
  EXPECT_EQ(bytes.substr(61, 4), "\xFB\xFF\xFF\xFF");
  EXPECT_EQ(bytes.substr(65, 4), "\x04\x03\x02\x01");
  EXPECT_EQ(bytes.substr(130, 4), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(bytes.substr(134, 4), std::string("\x00\x00\x01\x00", 4));
}

TEST(MonsterRecordLayout, FullTextsFillTheirFieldsAndTheNextFieldFollows) {
  const std::string name(60, 'N'), weapon(60, 'W'), message(100, 'M');
  const std::string bytes = EncodedMonster(Monster(name, 7, 8, weapon, 9, 10, message));
  ASSERT_EQ(bytes.size(), 239u);
  // 0x3C is 60 and 0x64 is 100, so each text exactly fills its capacity with no spill into the
  // next field.
  EXPECT_EQ(bytes.substr(0, 61), "\x3C" + name);
  EXPECT_EQ(bytes.substr(61, 4), std::string("\x07\0\0\0", 4));
  EXPECT_EQ(bytes.substr(65, 4), std::string("\x08\0\0\0", 4));
  EXPECT_EQ(bytes.substr(69, 61), "\x3C" + weapon);
  EXPECT_EQ(bytes.substr(130, 4), std::string("\x09\0\0\0", 4));
  EXPECT_EQ(bytes.substr(134, 4), std::string("\x0A\0\0\0", 4));
  EXPECT_EQ(bytes.substr(138), "\x64" + message);
  const MonsterRecord back = DecodedMonster(bytes);
  EXPECT_EQ(back.Name, name);
  EXPECT_EQ(back.Weapon, weapon);
  EXPECT_EQ(back.DeathMessage, message);
}

TEST(MonsterRecordLayout, TextsLongerThanTheCapacityAreCut) {
  const MonsterRecord back = DecodedMonster(
      EncodedMonster(Monster(std::string(70, 'n'), 0, 0, std::string(61, 'w'), 0, 0, std::string(120, 'm'))));
  EXPECT_EQ(back.Name, std::string(60, 'n'));
  EXPECT_EQ(back.Weapon, std::string(60, 'w'));
  EXPECT_EQ(back.DeathMessage, std::string(100, 'm'));
}

// A length byte above the capacity (a damaged file) reads as the capacity, never into the
// next field, and an unchanged record still goes back as it was read.
TEST(MonsterRecordLayout, LengthByteAboveTheCapacityReadsAsTheCapacity) {
  std::string r = HandMadeRecord();
  // The damaged length bytes must be written back unchanged by an encode that changes no text,
  // while decoding clamps them to the capacity.
  r[0] = '\xC8';    // 200 in a field of 60
  r[69] = '\x3D';   // 61
  r[138] = '\xFF';  // 255 in a field of 100
  const MonsterRecord m = DecodedMonster(r);
  EXPECT_EQ(m.Name, "Ogre" + std::string(56, 'n'));
  EXPECT_EQ(m.Weapon.size(), 60u);
  EXPECT_EQ(m.DeathMessage, "Splat" + std::string(95, 'd'));
  EXPECT_EQ(EncodedMonster(m), r);
}

struct Numbering {
  int record;
  int level;
  int number;
};

TEST(MonsterNumbering, RecordsAndPlacesMapBothWays) {
  // Levels 1 to 11 each hold 11 records, so a level starts at 11*(level-1). Level 12 starts at
  // 121, so record 127 is its monster 127-121+1 = 7.
  const Numbering cases[] = {
      {0, 1, 1},    {10, 1, 11},   {11, 2, 1},   {33, 4, 1},   {43, 4, 11},   {99, 10, 1},
      {110, 11, 1}, {120, 11, 11}, {121, 12, 1}, {127, 12, 7}, {130, 12, 10},
  };
  for (const Numbering& c : cases) {
    SCOPED_TRACE("record " + std::to_string(c.record));
    EXPECT_EQ(MonsterRecordIndex(c.level, c.number), c.record);
    const MonsterPlace place = MonsterPlaceOfRecord(c.record);
    EXPECT_EQ(place.level, c.level);
    EXPECT_EQ(place.number, c.number);
  }
}

TEST(MonsterNumbering, FirstRecordOfEachLevelAndItsCount) {
  // Summing the per-level counts checks that the starts are contiguous: 11 levels of 11 plus 10
  // gives 131 records, and 131*239 bytes = 31309.
  int first = 0;
  for (int level = 1; level <= MonsterLevels; ++level) {
    EXPECT_EQ(MonsterRecordIndex(level, 1), first) << "level " << level;
    first += MonstersOnLevel(level);
  }
  EXPECT_EQ(MonstersOnLevel(11), 11);
  EXPECT_EQ(MonstersOnLevel(12), 10);
  EXPECT_EQ(first, CompleteMonsterCount);
  EXPECT_EQ(CompleteMonsterCount * MonsterRecordSize, 31309);
}

}  // namespace
