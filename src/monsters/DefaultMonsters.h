// The built-in default monster set that the reset writes to BENEMY.DAT.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "monsters/MonsterFile.h"

// One entry: all seven fields of a MonsterRecord, in record order.
struct DefaultMonster {
  std::string_view Name;
  int32_t Strength;
  int32_t Gold;
  std::string_view Weapon;
  int32_t ExperiencePoints;
  int32_t HitPoints;
  std::string_view DeathMessage;
};

// In write order: entry k is record k, monster k mod 11 + 1 of level k div 11 + 1.
extern const std::array<DefaultMonster, CompleteMonsterCount> DefaultMonsterSet;

// The whole file as the reset writes it: 131 records, 31309 bytes. The bytes behind each
// text are zero.
std::string DefaultMonsterFileContents();
