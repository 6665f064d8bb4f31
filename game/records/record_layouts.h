// The fixed-size records of player.rec, weapon.rec and arena.rec, byte for
// byte as the files store them (little-endian, texts Windows-1251 with я as
// 0xBF, each text NUL-terminated within its width).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct PlayerProfile {
  char nickname[31];      // shown in matches, the roster name
  char name[41];
  std::int32_t age;
  char height[16];
  std::int32_t weight;
  char style[15];
  char motto[63];
  char accuracy[15];
  char tactics[15];
  char agility[15];
  char strength[15];
  char description[127];
  std::uint8_t rank;      // 0..2, kept with the profile; no match rule reads it
  std::uint8_t sex;       // 1 male, 0 female
  std::uint8_t bodyModel; // 0 male1, 1 male2, 2 female1, 3 female2
  std::uint8_t userCreated;
  std::uint8_t unused[3];
  std::int32_t games;
  std::int32_t losses;    // hits taken
  std::int32_t wins;      // hits scored
};

struct WeaponRecord {
  char name[31];
  char type[31];
  char barrel[31];
  char tank[31];
  std::int32_t magazine;
  char action[31];
  char accuracy[31];
  char rate[31];
  char range[31];
  std::uint8_t gunModel;        // 0 pump, 1 and 2 the semi-automatic models
  std::uint8_t catalogueIndex;  // 0..7
  std::uint8_t unused[2];
  std::int32_t games;
  std::int32_t losses;
  std::int32_t wins;
};

struct ArenaRecord {
  char name[31];
  char size[15];
  char shortDescription[400];
  char longDescription[1024];
  std::uint8_t picture;     // 0..4
  std::uint8_t voiceGroup;  // 0..4, the spoken arena name
  std::int32_t games;
  std::int32_t losses;
  std::int32_t wins;
};

static_assert(sizeof(PlayerProfile) == 380);
static_assert(offsetof(PlayerProfile, name) == 31 && offsetof(PlayerProfile, age) == 72);
static_assert(offsetof(PlayerProfile, height) == 76 && offsetof(PlayerProfile, weight) == 92);
static_assert(offsetof(PlayerProfile, style) == 96 && offsetof(PlayerProfile, motto) == 111);
static_assert(offsetof(PlayerProfile, accuracy) == 174 && offsetof(PlayerProfile, tactics) == 189);
static_assert(offsetof(PlayerProfile, agility) == 204 && offsetof(PlayerProfile, strength) == 219);
static_assert(offsetof(PlayerProfile, description) == 234 && offsetof(PlayerProfile, rank) == 361);
static_assert(offsetof(PlayerProfile, sex) == 362 && offsetof(PlayerProfile, bodyModel) == 363);
static_assert(offsetof(PlayerProfile, userCreated) == 364 && offsetof(PlayerProfile, games) == 368);
static_assert(offsetof(PlayerProfile, losses) == 372 && offsetof(PlayerProfile, wins) == 376);

static_assert(sizeof(WeaponRecord) == 268);
static_assert(offsetof(WeaponRecord, type) == 31 && offsetof(WeaponRecord, barrel) == 62);
static_assert(offsetof(WeaponRecord, tank) == 93 && offsetof(WeaponRecord, magazine) == 124);
static_assert(offsetof(WeaponRecord, action) == 128 && offsetof(WeaponRecord, accuracy) == 159);
static_assert(offsetof(WeaponRecord, rate) == 190 && offsetof(WeaponRecord, range) == 221);
static_assert(offsetof(WeaponRecord, gunModel) == 252 && offsetof(WeaponRecord, catalogueIndex) == 253);
static_assert(offsetof(WeaponRecord, games) == 256 && offsetof(WeaponRecord, losses) == 260);
static_assert(offsetof(WeaponRecord, wins) == 264);

static_assert(sizeof(ArenaRecord) == 1484);
static_assert(offsetof(ArenaRecord, size) == 31 && offsetof(ArenaRecord, shortDescription) == 46);
static_assert(offsetof(ArenaRecord, longDescription) == 446 && offsetof(ArenaRecord, picture) == 1470);
static_assert(offsetof(ArenaRecord, voiceGroup) == 1471 && offsetof(ArenaRecord, games) == 1472);
static_assert(offsetof(ArenaRecord, losses) == 1476 && offsetof(ArenaRecord, wins) == 1480);

// Limits of the byte fields that callers use as indexes.
inline constexpr int kBodyModels = 4;
inline constexpr int kGunModels = 3;
inline constexpr int kArenaPictures = 5;
inline constexpr int kArenaVoiceGroups = 5;

// A byte field used as an index: the value when it lies below `limit`, else 0,
// so a damaged record never indexes outside its table.
inline int CheckedIndex(std::uint8_t value, int limit) { return value < limit ? value : 0; }

// The text of a fixed-width field, never reaching past its width.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return {field, strnlen(field, N)};
}

// Copies a text into a fixed-width field with its terminator (cut to fit);
// bytes after the terminator keep what they held.
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  std::size_t n = text.size() < N ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Ends every text field that has no terminator within its width at its last
// byte, so a record read from a damaged file is safe to use as C text.
void TerminateTexts(PlayerProfile& p);
void TerminateTexts(WeaponRecord& w);
void TerminateTexts(ArenaRecord& a);
inline void TerminateTexts(std::uint8_t&) {}

// wins x 1.1 - losses x 0.9 + games x 0.1, in 32-bit floats.
float RatingScore(const PlayerProfile& p);
float RatingScore(const WeaponRecord& w);
float RatingScore(const ArenaRecord& a);
