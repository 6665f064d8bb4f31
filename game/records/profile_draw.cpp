/*
 * Picks built-in profile rows at random with a bounded number of tries, then falls back to a scan
 * from row 0. The distinct draw builds on the single draw and checks each result against the slots
 * already filled.
 */
#include "game/records/profile_draw.h"

#include "game/records/record_tables.h"
#include "host/rand15.h"

namespace {

bool IsBuiltIn(const PlayerProfileTable& table, int index) {
  const PlayerProfile* p = table.Get(index);
  return p && p->userCreated == 0;
}

bool AmongFirst(const int* entries, int n, int value) {
  for (int i = 0; i < n; ++i)
    if (entries[i] == value) return true;
  return false;
}

}  // namespace

int RandomBuiltInProfile(const PlayerProfileTable& table) {
  int rows = RecordCount(table);
  if (rows <= 0) return -1;
  for (int draw = 0; draw < kProfileDrawLimit; ++draw) {
    int index = host::Rand15() % rows;
    if (IsBuiltIn(table, index)) return index;
  }
  for (int index = 0; index < rows; ++index)
    if (IsBuiltIn(table, index)) return index;
  return -1;
}

int RandomBuiltInProfile() { return RandomBuiltInProfile(GetPlayerProfiles()); }

void DrawDistinctBuiltInProfiles(const PlayerProfileTable& table, int* entries, int first, int count) {
  for (int slot = first; slot < count; ++slot) {
    int index = -1;
    bool distinct = false;
    for (int draw = 0; draw < kProfileDrawLimit && !distinct; ++draw) {
      index = RandomBuiltInProfile(table);
      // With no built-in row the draw gives -1, which counts as distinct so that the loop ends and
      // -1 is stored.
      distinct = index < 0 || !AmongFirst(entries, slot, index);
    }
    if (!distinct) {
      // If every built-in row is already taken, index keeps the last draw, a repeat.
      for (int row = 0; row < RecordCount(table); ++row)
        if (IsBuiltIn(table, row) && !AmongFirst(entries, slot, row)) {
          index = row;
          break;
        }
    }
    entries[slot] = index;
  }
}
