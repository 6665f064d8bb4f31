/*
 * Refills the player, rifle and arena tables from the constant catalogues and completes the key
 * map, each table judged by its own row count. CreateDefaultRecords passes a record maker to
 * FillDefaults, which stores each made row and leaves a long enough table alone; the sort that
 * follows runs in either case. A maker first patterns the whole record, then lays the catalogue
 * fields over it, so that order must hold.
 */
#include "game/records/default_records.h"

#include <cstring>

#include "game/records/builtin_catalogues.h"
#include "game/records/record_tables.h"
#include "host/rand15.h"

namespace {

// Bytes a default record holds where no field is copied over them.
template <class Record>
void FillPattern(Record& record, int n) {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
  // Gives every byte a value fixed by its offset and the row, so text tails and unused bytes are
  // not left indeterminate. For row 2, byte 0 is 6 + 47 = 53 and byte 1 is 142.
  for (std::size_t i = 0; i < sizeof(Record); ++i)
    bytes[i] = static_cast<unsigned char>((89 * i + 3 * std::size_t(n) + 47) % 256);
}

int RandomStat() { return host::Rand15() % 10; }

// A table with fewer rows than its catalogue gets rows 0 to rows - 1 anew.
template <class Table, class Make>
void FillDefaults(Table& table, int rows, Make make) {
  if (RecordCount(table) >= rows) return;
  for (int n = 0; n < rows; ++n) table.Set(n, make(n));
}

}  // namespace

PlayerProfile DefaultPlayerRecord(int n, int games, int losses, int wins) {
  const BuiltInPlayer& row = BuiltInPlayers()[n];
  PlayerProfile p;
  // Must precede the field copies, since it overwrites the whole record; n is not checked and must
  // be 0 to 49.
  FillPattern(p, n);
  SetFieldText(p.nickname, row.nickname);
  SetFieldText(p.name, row.name);
  p.age = row.age;
  SetFieldText(p.height, row.height);
  p.weight = row.weight;
  SetFieldText(p.style, row.style);
  SetFieldText(p.motto, row.motto);
  SetFieldText(p.accuracy, SkillWord(row.skills[0]));
  SetFieldText(p.tactics, SkillWord(row.skills[1]));
  SetFieldText(p.agility, SkillWord(row.skills[2]));
  SetFieldText(p.strength, SkillWord(row.skills[3]));
  SetFieldText(p.description, row.description);
  p.rank = row.rank;
  p.sex = row.sex;
  p.bodyModel = row.bodyModel;
  // Zero makes the row eligible for RandomBuiltInProfile.
  p.userCreated = 0;
  p.games = games;
  p.losses = losses;
  p.wins = wins;
  return p;
}

WeaponRecord DefaultWeaponRecord(int n, int games, int losses, int wins) {
  const BuiltInWeapon& row = BuiltInWeapons()[n];
  WeaponRecord w;
  FillPattern(w, n);
  SetFieldText(w.name, row.name);
  SetFieldText(w.type, row.type);
  SetFieldText(w.barrel, row.barrel);
  SetFieldText(w.tank, row.tank);
  w.magazine = row.magazine;
  SetFieldText(w.action, row.action);
  SetFieldText(w.accuracy, row.accuracy);
  SetFieldText(w.rate, row.rate);
  SetFieldText(w.range, row.range);
  w.gunModel = row.gunModel;
  w.catalogueIndex = row.catalogueIndex;
  w.games = games;
  w.losses = losses;
  w.wins = wins;
  return w;
}

ArenaRecord DefaultArenaRecord(int n) {
  const BuiltInArena& row = BuiltInArenas()[n];
  ArenaRecord a;
  FillPattern(a, n);
  SetFieldText(a.name, row.name);
  SetFieldText(a.size, row.size);
  SetFieldText(a.shortDescription, row.shortDescription);
  SetFieldText(a.longDescription, row.longDescription);
  a.picture = row.picture;
  a.voiceGroup = row.voiceGroup;
  a.games = a.losses = a.wins = 0;
  return a;
}

void CreateDefaultRecords(PlayerProfileTable& players, WeaponTable& weapons, ArenaTable& arenas,
                          KeyMap& keys) {
  // Statistics are drawn games, losses, wins for each row in turn.
  auto drawnStats = [](auto make) {
    return [make](int n) {
      // Separate statements fix the draw order; as arguments of one call their evaluation order
      // would be unspecified.
      int games = RandomStat();
      int losses = RandomStat();
      int wins = RandomStat();
      return make(n, games, losses, wins);
    };
  };
  FillDefaults(players, kBuiltInPlayerCount, drawnStats(DefaultPlayerRecord));
  players.SortByRating();
  FillDefaults(weapons, kBuiltInWeaponCount, drawnStats(DefaultWeaponRecord));
  weapons.SortByRating(1);
  FillDefaults(arenas, kBuiltInArenaCount, DefaultArenaRecord);
  // Fresh arenas all score 0, and the stable sort then keeps catalogue order.
  arenas.SortByRating();
  // A map with all 14 codes keeps the bindings it was loaded with.
  if (RecordCount(keys) < kKeyActionCount) RestoreDefaultKeys(keys);
}

void CreateDefaultRecords() {
  CreateDefaultRecords(GetPlayerProfiles(), GetWeaponTable(), GetArenaTable(), GetKeyMap());
}

void RestoreDefaultKeys(KeyMap& keys) {
  for (int i = 0; i < kKeyActionCount; ++i) keys.Set(i, DefaultKeyCodes[i]);
}

void RestoreDefaultKeys() { RestoreDefaultKeys(GetKeyMap()); }
