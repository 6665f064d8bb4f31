// The process-wide record tables: players (player.rec), rifles (weapon.rec),
// arenas (arena.rec) and control keys (keyboard.rec). They are built when the
// program starts, in that order, each reading its file, and destroyed at exit
// in the reverse order, each writing its file back; std::exit (the fatal-error
// path) writes them too.
#pragma once
#include "game/records/key_map.h"
#include "game/records/record_table.h"

PlayerProfileTable& GetPlayerProfiles();
WeaponTable& GetWeaponTable();
ArenaTable& GetArenaTable();
KeyMap& GetKeyMap();
