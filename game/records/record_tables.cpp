#include "game/records/record_tables.h"

namespace {

// Members are built in declaration order and destroyed in reverse.
struct ProcessTables {
  PlayerProfileTable players{"player.rec"};
  WeaponTable weapons{"weapon.rec"};
  ArenaTable arenas{"arena.rec"};
  KeyMap keys{"keyboard.rec"};
};

ProcessTables& Tables() {
  static ProcessTables tables;
  return tables;
}

// Every process that holds the tables reads its files at start and writes them
// at exit, also one that ends at once (a second instance).
[[maybe_unused]] const bool kTablesReadAtStart = (Tables(), true);

}  // namespace

PlayerProfileTable& GetPlayerProfiles() { return Tables().players; }
WeaponTable& GetWeaponTable() { return Tables().weapons; }
ArenaTable& GetArenaTable() { return Tables().arenas; }
KeyMap& GetKeyMap() { return Tables().keys; }
