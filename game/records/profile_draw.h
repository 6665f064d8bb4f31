// Random built-in player profiles for the bots of a match. Every draw is
// bounded: a table with too few built-in rows gets a fallback instead of an
// endless loop.
#pragma once
#include "game/records/record_table.h"

// A random row that is not user-created: host::Rand15() % rows, drawn again
// while the row is user-created (at most kProfileDrawLimit draws, then the
// first built-in row). -1 when the table has no built-in row.
int RandomBuiltInProfile();
int RandomBuiltInProfile(const PlayerProfileTable& table);

inline constexpr int kProfileDrawLimit = 1000;

// Fills entries[first] to entries[count - 1] with built-in profiles, each drawn
// again until it differs from every earlier entry (entries[0] to
// entries[first - 1] included). When the table runs out of distinct built-in
// rows, the first unused one is taken, and failing that a repeat.
void DrawDistinctBuiltInProfiles(const PlayerProfileTable& table, int* entries, int first, int count);
