// The built-in catalogues from which the default records are made: the 50
// players, the 8 rifles and the 5 arenas. Texts are Windows-1251 with я as 0xBF.
#pragma once
#include <cstdint>

inline constexpr int kBuiltInPlayerCount = 50;
inline constexpr int kBuiltInWeaponCount = 8;
inline constexpr int kBuiltInArenaCount = 5;

struct BuiltInPlayer {
  const char* nickname;
  const char* name;
  std::int32_t age;
  const char* height;
  std::int32_t weight;
  const char* style;
  const char* motto;
  std::uint8_t skills[4];  // accuracy, tactics, agility, strength: 0 poor, 1 average, 2 good
  const char* description;
  std::uint8_t rank;
  std::uint8_t sex;
  std::uint8_t bodyModel;
};

struct BuiltInWeapon {
  const char* name;
  const char* type;
  const char* barrel;
  const char* tank;
  std::int32_t magazine;
  const char* action;
  const char* accuracy;
  const char* rate;
  const char* range;
  std::uint8_t gunModel;
  std::uint8_t catalogueIndex;
};

struct BuiltInArena {
  const char* name;
  const char* size;
  const char* shortDescription;
  const char* longDescription;
  std::uint8_t picture;
  std::uint8_t voiceGroup;
};

const BuiltInPlayer* BuiltInPlayers();  // kBuiltInPlayerCount rows
const BuiltInWeapon* BuiltInWeapons();  // kBuiltInWeaponCount rows
const BuiltInArena* BuiltInArenas();    // kBuiltInArenaCount rows

// The skill words of the player records: 0 poor, 1 average, 2 good.
const char* SkillWord(int level);
