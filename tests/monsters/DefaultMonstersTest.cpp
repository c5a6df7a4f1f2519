// The built-in default monster set: every fact the reset's table promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "monsters/DefaultMonsters.h"
#include "support/Records.h"

namespace {

// Finds an entry by 1-based level and number through MonsterRecordIndex, the same index that
// locates records in the file below.
const DefaultMonster& Entry(int level, int number) {
  return DefaultMonsterSet[static_cast<size_t>(MonsterRecordIndex(level, number))];
}

// Copies one level's entries, which lie next to each other starting at that level's monster 1.
std::vector<DefaultMonster> LevelEntries(int level) {
  const auto first = DefaultMonsterSet.begin() + MonsterRecordIndex(level, 1);
  return std::vector<DefaultMonster>(first, first + MonstersOnLevel(level));
}

// The 131 entries are eleven on each of levels 1 to 11 and ten on level 12, and MonstersOnLevel
// must agree with those counts.
TEST(DefaultMonsterSet, NamesInWriteOrderByLevel) {
  const std::vector<std::vector<std::string>> names = {
      {"Small Toilet", "Angel Soft", "Old Fart", "Large Green Mush", "Wild One", "Butt", "Horsefly", "Poot, the Poot",
       "Mountain Doo", "Janitor", "Troll Dung"},
      {"Green Mush's Brother", "Sink", "DooDoo Brown", "Plunger", "SBD", "Toilet Cleanser", "Huge Dropping",
       "Unflushed Toilet", "Membrain", "Yellow River", "Hard One"},
      {"Lazy Bum", "Toothbrush", "Purple Something", "Bone", "Red Stuff", "Blue Mold", "Slippery Spot", "Dirty Sink",
       "Friend's Toothbrush", "Big bug", "Old Soap bar"},
      {"Brown Tissue", "Stupid Programmer", "Smart Programmer", "Average Programmer", "Nose Goblin", "Guy in Robe",
       "Girl in Robe", "Sewer Rat", "Dirty Clothes", "Used Towel", "Dorinda Quellish"},
      {"Green Stink Breath", "Rowena Tallowby", "Gay Guy", "Another Monster", "Ugly", "Bad Guitar Player",
       "Bloody Mary", "Big Weasel", "New Fart", "Straight Guy", "a Monster"},
      {"Somebody", "Nobody", "Everybody", "Anybody", "Turd", "Id", "Ego", "Ammonia", "Poseur", "Really Cool Guy",
       "Angry Sister"},
      {"Medium Toilet", "Gravitationally Challenged Woman", "Brownie", "Gargomel", "Speaker", "XQ",
       "Intellect Devourer", "Pixie", "Giant Frog", "Shrieker", "Giant Octopus"},
      {"Sea Zombie", "Pereghost", "Giff", "Bare Bear", "Ki-rin", "Astral Dreadnought", "Checklist", "Obliviax",
       "Vaporighu", "Kobold", "Cloaker"},
      {"Pink Elephant", "Hook Horror", "Large Toilet", "Eyewing", "Yeth Hound", "Blood Sea Imp", "Vampiric Mist",
       "Carvaculp", "Owlbear", "Earth Shaker", "Margoyle"},
      {"Carnivorous Ape", "Stirge", "Bobo, the Big Oaf", "Mud-Man", "Zorbo the Tiger", "Brown Mold", "Yellow Mold",
       "a Big Ugly Ogre", "Dracolich", "Mind Flayer", "Treant"},
      {"Mist Wolf", "Swordwraith", "Rufus, the Red-Haired Troll", "Shambling Mound", "Giant Eagle", "Iron Golem",
       "Hill Giant", "Firbolg", "Bebelith", "Shonorr, the Bronze Dragon", "Draconian"},
      {"Cyrus Vendelhoff", "another monster", "Humongous Toilet", "Cloud Giant", "Air Elemental", "Earth Elemental",
       "Zebulon Quaffe", "Fire Elemental", "Water Elemental", "Tobiah Merrivane"},
  };
  ASSERT_EQ(DefaultMonsterSet.size(), 131u);
  for (int level = 1; level <= MonsterLevels; ++level) {
    const auto& expected = names[static_cast<size_t>(level - 1)];
    ASSERT_EQ(static_cast<int>(expected.size()), MonstersOnLevel(level));
    for (int n = 1; n <= MonstersOnLevel(level); ++n)
      EXPECT_EQ(Entry(level, n).Name, expected[static_cast<size_t>(n - 1)]) << "level " << level << " monster " << n;
  }
}

struct FullEntry {
  int level, number;
  DefaultMonster monster;
};

TEST(DefaultMonsterSet, EntriesGivenInFull) {
  // Both ends of the table are given in full, as are level 10's and level 11's entry 10. The
  // latter shares strength 86, gold 2838 and hit points 25 with level 5's last entry.
  const FullEntry entries[] = {
      {1, 1, {"Small Toilet", 6, 56, "Toilet Water", 2, 9, "You laugh at the toilet's futile attempts."}},
      {3,
       3,
       {"Purple Something", 14, 763, "Purple Something", 23, 29,
        "You can't help but realize you have just killed a real loser."}},
      {5, 11, {"a Monster", 86, 2838, "weapon", 154, 25, "Congrats to you, my friend.  "}},
      {6, 6, {"Id", 78, 4643, "Id", 532, 245, "...wha?"}},
      {7, 1, {"Medium Toilet", 210, 12043, "Toilet Water", 764, 432, "You try to laugh, but you are out of breath."}},
      {10, 10, {"Mind Flayer", 86, 2838, "Mind Flayer", 187, 25, "Thats the last spell this Sorcerer will ever cast!"}},
      {11, 10, {"Shonorr, the Bronze Dragon", 111, 4838, "Bronze Flame", 2187, 172, "The battle is over."}},
      {12, 7, {"Zebulon Quaffe", 2575, 434370, "Dollar Bill", 98993, 1276, "Ouch!  That's gonna hurt in the morning."}},
      {12,
       10,
       {"Tobiah Merrivane", 1800, 524838, "Knowledge", 112833, 2878,
        "You have just killed Tobiah Merrivane!  Oh - nevermind.  You were dreaming."}},
  };
  for (const FullEntry& e : entries) {
    SCOPED_TRACE(std::string(e.monster.Name));
    const DefaultMonster& m = Entry(e.level, e.number);
    EXPECT_EQ(m.Name, e.monster.Name);
    EXPECT_EQ(m.Strength, e.monster.Strength);
    EXPECT_EQ(m.Gold, e.monster.Gold);
    EXPECT_EQ(m.Weapon, e.monster.Weapon);
    EXPECT_EQ(m.ExperiencePoints, e.monster.ExperiencePoints);
    EXPECT_EQ(m.HitPoints, e.monster.HitPoints);
    EXPECT_EQ(m.DeathMessage, e.monster.DeathMessage);
  }
}

// Smallest and largest of strength, gold, experience points and hit points.
struct LevelRanges {
  // Each pair is {smallest, largest}.
  int32_t strength[2], gold[2], exp[2], hitPoints[2];
};

TEST(DefaultMonsterSet, NumbersSpanEachLevelsRangesExactly) {
  const LevelRanges ranges[MonsterLevels] = {
      {{2, 12}, {7, 234}, {1, 10}, {3, 15}},
      {{8, 21}, {80, 330}, {6, 20}, {10, 27}},
      {{14, 42}, {245, 870}, {9, 43}, {10, 32}},
      {{27, 87}, {768, 1765}, {24, 76}, {32, 95}},
      {{52, 113}, {2230, 4764}, {97, 324}, {25, 324}},
      {{67, 120}, {3643, 9432}, {321, 565}, {165, 432}},
      {{154, 270}, {8363, 16753}, {483, 1204}, {232, 986}},
      {{176, 400}, {17141, 31638}, {1980, 6764}, {543, 2322}},
      {{212, 767}, {22430, 42533}, {4432, 13544}, {764, 2488}},
      {{86, 989}, {2838, 168844}, {187, 25766}, {25, 3222}},
      {{111, 1744}, {4838, 204000}, {2187, 49299}, {172, 3878}},
      {{876, 2575}, {168483, 653834}, {39878, 112833}, {1276, 6666}},
  };
  for (int level = 1; level <= MonsterLevels; ++level) {
    const LevelRanges& r = ranges[level - 1];
    const std::vector<DefaultMonster> entries = LevelEntries(level);
    const struct {
      const char* what;
      // A member pointer lets one loop read each of the four fields.
      int32_t DefaultMonster::*field;
      const int32_t* range;
    } columns[] = {{"strength", &DefaultMonster::Strength, r.strength},
                   {"gold", &DefaultMonster::Gold, r.gold},
                   {"experience", &DefaultMonster::ExperiencePoints, r.exp},
                   {"hit points", &DefaultMonster::HitPoints, r.hitPoints}};
    for (const auto& column : columns) {
      SCOPED_TRACE("level " + std::to_string(level) + " " + column.what);
      std::vector<int32_t> values;
      for (const DefaultMonster& m : entries) values.push_back(m.*column.field);
      EXPECT_EQ(*std::min_element(values.begin(), values.end()), column.range[0]);
      EXPECT_EQ(*std::max_element(values.begin(), values.end()), column.range[1]);
      // is_sorted is false when some entry is smaller than the one before it. A level whose values
      // rise steadily in write order fails.
      EXPECT_FALSE(std::is_sorted(values.begin(), values.end())) << "rises steadily";
    }
  }
}

// Every other monster on the level must have at least twice the weak one's four numbers. For
// example, level 10's minimum strength 86 and gold 2838 both come from its entry 10.
TEST(DefaultMonsterSet, MindFlayerAndShonorrAreFarWeakerThanTheirLevels) {
  for (const auto& [level, number] : {std::pair{10, 10}, std::pair{11, 10}}) {
    const DefaultMonster& weak = Entry(level, number);
    SCOPED_TRACE(std::string(weak.Name));
    for (const DefaultMonster& m : LevelEntries(level)) {
      if (m.Name == weak.Name) continue;
      EXPECT_GE(m.Strength, 2 * weak.Strength) << m.Name;
      EXPECT_GE(m.Gold, 2 * weak.Gold) << m.Name;
      EXPECT_GE(m.ExperiencePoints, 2 * weak.ExperiencePoints) << m.Name;
      EXPECT_GE(m.HitPoints, 2 * weak.HitPoints) << m.Name;
    }
  }
}

// Scans in write order and returns the level of the first record whose field is above limit, or 0
// when none is. Because levels are stored in order, this is the lowest such level.
int FirstLevelAbove(int32_t DefaultMonster::*field, int32_t limit) {
  for (size_t k = 0; k < DefaultMonsterSet.size(); ++k)
    if (DefaultMonsterSet[k].*field > limit) return MonsterPlaceOfRecord(static_cast<int>(k)).level;
  return 0;
}

TEST(DefaultMonsterSet, NumbersStayInTheirBounds) {
  // Gold first passes 65535 on level 10, whose largest gold is 168844. Experience passes 32767 on
  // level 11 (49299) and 65535 on level 12 (112833). Strength and hit points never exceed their
  // overall largest values, 2575 and 6666.
  EXPECT_EQ(FirstLevelAbove(&DefaultMonster::Gold, 65535), 10);
  EXPECT_EQ(FirstLevelAbove(&DefaultMonster::ExperiencePoints, 32767), 11);
  EXPECT_EQ(FirstLevelAbove(&DefaultMonster::ExperiencePoints, 65535), 12);
  EXPECT_EQ(FirstLevelAbove(&DefaultMonster::Strength, 2575), 0);
  EXPECT_EQ(FirstLevelAbove(&DefaultMonster::HitPoints, 6666), 0);
  // smallest starts at INT32_MAX so any value lowers it. The smallest value found is 1, so largest
  // starting at 0 cannot hide a value.
  int32_t smallest = INT32_MAX, largest = 0;
  for (const DefaultMonster& m : DefaultMonsterSet)
    for (int32_t value : {m.Strength, m.Gold, m.ExperiencePoints, m.HitPoints}) {
      smallest = std::min(smallest, value);
      largest = std::max(largest, value);
    }
  EXPECT_EQ(smallest, 1);
  EXPECT_EQ(largest, 653834);
}

TEST(DefaultMonsterSet, SharedWeapons) {
  const std::set<std::string> ownName = {
      "Purple Something", "Red Stuff",  "Green Stink Breath", "Ugly",       "Id", "Ego",
      "Vampiric Mist",    "Brown Mold", "Yellow Mold",        "Mind Flayer"};
  const std::set<std::string> toiletWater = {"Small Toilet", "Medium Toilet", "Large Toilet", "Humongous Toilet"};
  const std::set<std::string> stench = {"Huge Dropping", "Dirty Clothes"};
  // Each check runs both ways over the whole table: a weapon equals its own name, Toilet Water or
  // Stench exactly for the monsters in the matching set.
  for (const DefaultMonster& m : DefaultMonsterSet) {
    const std::string name(m.Name);
    EXPECT_EQ(m.Weapon == m.Name, ownName.count(name) == 1) << name;
    EXPECT_EQ(m.Weapon == "Toilet Water", toiletWater.count(name) == 1) << name;
    EXPECT_EQ(m.Weapon == "Stench", stench.count(name) == 1) << name;
  }
  // The last entry of level 4 carries a weapon named after the last monster of level 12, whose
  // death message also names it.
  EXPECT_EQ(Entry(4, 11).Weapon, "Tobiah Merrivane's Heart");
  EXPECT_NE(Entry(12, 10).DeathMessage.find("Tobiah Merrivane"), std::string_view::npos);
}

TEST(DefaultMonsterSet, TextLengthsAndDistinctNames) {
  // Names must be distinct, though two differ only in case, and no text field may be empty. The
  // longest name is 32 characters and the longest death message 79. The longest weapon is 18 once
  // the one long weapon is left out.
  size_t longestName = 0, longestMessage = 0, longestOtherWeapon = 0;
  std::set<std::string_view> names;
  for (const DefaultMonster& m : DefaultMonsterSet) {
    EXPECT_FALSE(m.Name.empty());
    EXPECT_FALSE(m.Weapon.empty()) << m.Name;
    EXPECT_FALSE(m.DeathMessage.empty()) << m.Name;
    names.insert(m.Name);
    longestName = std::max(longestName, m.Name.size());
    longestMessage = std::max(longestMessage, m.DeathMessage.size());
    if (m.Weapon != "Tobiah Merrivane's Heart") longestOtherWeapon = std::max(longestOtherWeapon, m.Weapon.size());
  }
  EXPECT_EQ(names.size(), DefaultMonsterSet.size());
  EXPECT_EQ(longestName, 32u);
  EXPECT_EQ(longestMessage, 79u);
  EXPECT_EQ(longestOtherWeapon, 18u);
  EXPECT_TRUE(names.count("Another Monster") && names.count("another monster"));
}

TEST(DefaultMonsterSet, FileContentsAreTheTableInWriteOrder) {
  const std::string contents = DefaultMonsterFileContents();
  // 31309 = 131 × 239, and 168 + 71 = 239 below, so each record takes 239 bytes.
  ASSERT_EQ(contents.size(), 31309u);
  // Records 0, 32, 120, 121 and 130 are the first entry, the last of level 3, the last of level
  // 11, the first of level 12, and the last.
  for (int k : {0, 32, 120, 121, 130}) {
    SCOPED_TRACE("record " + std::to_string(k));
    const MonsterRecord m = DecodedMonster(MonsterAt(contents, k));
    const DefaultMonster& e = DefaultMonsterSet[static_cast<size_t>(k)];
    EXPECT_EQ(m.Name, e.Name);
    EXPECT_EQ(m.Strength, e.Strength);
    EXPECT_EQ(m.Gold, e.Gold);
    EXPECT_EQ(m.Weapon, e.Weapon);
    EXPECT_EQ(m.ExperiencePoints, e.ExperiencePoints);
    EXPECT_EQ(m.HitPoints, e.HitPoints);
    EXPECT_EQ(m.DeathMessage, e.DeathMessage);
  }
  // The trailing blanks of level 5's last message are stored, and nothing but zeros behind it.
  const std::string aMonster = MonsterAt(contents, MonsterRecordIndex(5, 11));
  // From offset 138 comes a byte 0x1D = 29, then the 29-character message with its two trailing
  // blanks, and then a zero. From 168 on, the record's remaining 71 bytes must all be zero.
  EXPECT_EQ(aMonster.substr(138, 31),
            "\x1D"
            "Congrats to you, my friend.  " +
                std::string(1, '\0'));
  EXPECT_EQ(aMonster.substr(168), std::string(71, '\0'));
}

}  // namespace
