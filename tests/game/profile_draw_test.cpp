/*
 * Checks the random choice of built-in profiles, both single draws and draws that fill a list
 * without repeats. The tables mix built-in rows with user-created ones in a known pattern, so a
 * drawn index alone shows whether it was allowed.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/records/profile_draw.h"
#include "host/rand15.h"
#include "tests/support/scratch_dir.h"

namespace {

void Fill(PlayerProfileTable& table, int rows, int builtInEvery) {
  for (int i = 0; i < rows; ++i) {
    PlayerProfile p{};
    p.userCreated = (i % builtInEvery) == 0 ? 0 : 1;
    table.Set(i, p);
  }
}

TEST(ProfileDraw, DrawsOnlyBuiltInRowsAndEndsOnTablesWithout) {
  ScratchDir dir;
  PlayerProfileTable table(dir.File("player.rec").c_str());
  EXPECT_EQ(RandomBuiltInProfile(table), -1);  // empty table
  Fill(table, 10, 3);                          // rows 0, 3, 6, 9 built in
  host::SeedRand15(5);
  // A failed draw would fail this as well, because -1 % 3 is -1.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomBuiltInProfile(table) % 3, 0);

  PlayerProfileTable mine(dir.File("mine.rec").c_str());
  Fill(mine, 5, 1000);  // only row 0 built in
  PlayerProfile* first = mine.Get(0);
  first->userCreated = 1;
  EXPECT_EQ(RandomBuiltInProfile(mine), -1);  // bounded, no built-in row at all
}

TEST(ProfileDraw, DistinctDrawsDifferAndFallBackWhenRowsRunOut) {
  ScratchDir dir;
  PlayerProfileTable table(dir.File("player.rec").c_str());
  Fill(table, 50, 1);
  // Entry 0 is already taken and draws fill entries 1 to 7, so eight distinct values also prove
  // that 12 was not drawn again.
  int entries[8] = {12, -1, -1, -1, -1, -1, -1, -1};
  DrawDistinctBuiltInProfiles(table, entries, 1, 8);
  EXPECT_EQ(std::set<int>(entries, entries + 8).size(), 8u);

  PlayerProfileTable few(dir.File("few.rec").c_str());
  Fill(few, 6, 2);  // three built-in rows for seven bots
  int bots[8] = {0, -1, -1, -1, -1, -1, -1, -1};
  DrawDistinctBuiltInProfiles(few, bots, 1, 8);
  std::set<int> used(bots, bots + 8);
  // Rows 2 and 4 must both be used before anything repeats, and no entry may stay at -1.
  EXPECT_EQ(used, (std::set<int>{0, 2, 4}));
}

}  // namespace
