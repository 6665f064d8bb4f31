// Filling the record tables from the built-in catalogues when they hold fewer
// rows than the catalogues, and the default control keys.
#pragma once
#include "game/records/key_map.h"
#include "game/records/record_table.h"

// Players, rifles, arenas and keys of the process-wide tables; the first call
// of the program.
void CreateDefaultRecords();
// The same on given tables. A table with fewer rows than its catalogue has
// rows 0 to N - 1 overwritten with fresh defaults (players' and rifles'
// statistics drawn from host::Rand15, arenas' zero); then the players and
// arenas are sorted by rating and the rifles into catalogue order.
void CreateDefaultRecords(PlayerProfileTable& players, WeaponTable& weapons, ArenaTable& arenas,
                          KeyMap& keys);

// Puts the 14 default scan codes into the first 14 entries of the map (the
// settings screen's defaults button; the first call of the program does it
// only for a map of fewer than 14 codes).
void RestoreDefaultKeys();
void RestoreDefaultKeys(KeyMap& keys);

// Default record n of each catalogue, with the given statistics.
PlayerProfile DefaultPlayerRecord(int n, int games, int losses, int wins);
WeaponRecord DefaultWeaponRecord(int n, int games, int losses, int wins);
ArenaRecord DefaultArenaRecord(int n);
