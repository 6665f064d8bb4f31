/*
 * Checks the game settings, which live in one process-wide set behind free getter and setter
 * functions, and their 32-byte states.rec form. Loading starts from defaults, overlays the fields
 * the file covers, then clamps the floats and resets choices that are out of range. Since the
 * values outlast a test, each one sets or loads what it goes on to read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/records/settings.h"
#include "game/records/states_file.h"
#include "tests/support/scratch_dir.h"

namespace {

// Passing fewer bytes than the record writes a cut-off file; the size must not exceed the
// record's.
void WriteStates(const ScratchDir& dir, const StatesRecord& s, std::size_t bytes = sizeof(StatesRecord)) {
  dir.Write("states.rec", &s, bytes);
}

TEST(Settings, MissingFileGivesTheDefaults) {
  ScratchDir dir;
  // Values that differ from the defaults go in first, so the checks fail if a missing file merely
  // leaves the old settings alone.
  SetMusicVolume(0.9f);
  SetSelectedWeapon(4);
  LoadGameSettingsFrom(dir.File("states.rec").c_str(), 50);
  EXPECT_EQ(GetDetailLevel(), 0.5f);
  EXPECT_EQ(GetMouseSensitivity(), 0.5f);
  EXPECT_EQ(GetEffectsVolume(), 1.0f);
  EXPECT_EQ(GetMusicVolume(), 0.5f);
  EXPECT_EQ(GetGameType(), 0);
  EXPECT_EQ(GetSelectedPlayer(), 0);
  EXPECT_EQ(GetSelectedWeapon(), 0);
  EXPECT_EQ(GetSelectedArena(), 0);
}

// Fields run detail, mouse, effects, music, game type, player, weapon, arena. The 50 passed to the
// load is the number of players, so 49 is kept and 50 becomes 0; game type 5 is kept and 6 becomes
// 0. Weapon and arena come back as 0 even from a file holding 5 and 3.
TEST(Settings, LoadClampsFloatsAndKeepsChoicesInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    StatesRecord file;
    StatesRecord expected;
  } cases[] = {
      {{0.25f, 1.0f, -2.0f, 7.5f, 3, 12, 5, 3}, {0.25f, 1.0f, 0.0f, 1.0f, 3, 12, 0, 0}},
      {{nan, 0.0f, 1.0001f, -0.0001f, 5, 49, 0, 0}, {0.0f, 0.0f, 1.0f, 0.0f, 5, 49, 0, 0}},
      {{0.5f, 0.5f, 0.5f, 0.5f, 6, 50, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}},  // beyond the tables
      {{0.5f, 0.5f, 0.5f, 0.5f, -1, -3, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteStates(dir, c.file);
    LoadGameSettingsFrom(dir.File("states.rec").c_str(), 50);
    EXPECT_EQ(GetDetailLevel(), c.expected.detailLevel);
    EXPECT_EQ(GetMouseSensitivity(), c.expected.mouseSensitivity);
    EXPECT_EQ(GetEffectsVolume(), c.expected.effectsVolume);
    EXPECT_EQ(GetMusicVolume(), c.expected.musicVolume);
    EXPECT_EQ(GetGameType(), c.expected.gameType);
    EXPECT_EQ(GetSelectedPlayer(), c.expected.selectedPlayer);
    EXPECT_EQ(GetSelectedWeapon(), 0);
    EXPECT_EQ(GetSelectedArena(), 0);
  }
}

// Eight bytes cover the first two floats. The others in the record, such as effects 0.25 and game
// type 2, never reach the file, so their defaults of 1.0 and 0 show up instead.
TEST(Settings, ShortFileSuppliesOnlyTheFieldsItCovers) {
  ScratchDir dir;
  StatesRecord s{0.125f, 0.75f, 0.25f, 0.0f, 2, 1, 0, 0};
  WriteStates(dir, s, 8);
  LoadGameSettingsFrom(dir.File("states.rec").c_str(), 50);
  EXPECT_EQ(GetDetailLevel(), 0.125f);
  EXPECT_EQ(GetMouseSensitivity(), 0.75f);
  EXPECT_EQ(GetEffectsVolume(), 1.0f);
  EXPECT_EQ(GetMusicVolume(), 0.5f);
  EXPECT_EQ(GetGameType(), 0);
}

// NaN compares false with everything, so a plain pair of limit tests would let it through; here it
// has to end up as 0. The infinities go to the nearer end.
TEST(Settings, SettersClampToTheUnitRange) {
  struct Case {
    float in, out;
  } cases[] = {{1.0f, 1.0f}, {1.0001f, 1.0f}, {-0.0001f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {-INFINITY, 0.0f}, {INFINITY, 1.0f}};
  for (const Case& c : cases) {
    SetDetailLevel(c.in);
    SetMouseSensitivity(c.in);
    SetEffectsVolume(c.in);
    SetMusicVolume(c.in);
    EXPECT_EQ(GetDetailLevel(), c.out) << c.in;
    EXPECT_EQ(GetMouseSensitivity(), c.out) << c.in;
    EXPECT_EQ(GetEffectsVolume(), c.out) << c.in;
    EXPECT_EQ(GetMusicVolume(), c.out) << c.in;
  }
  SetGameType(-42);
  // The range check belongs to loading, not to the setter.
  EXPECT_EQ(GetGameType(), -42);  // the menus' choices are stored as given
}

TEST(Settings, SaveWritesThirtyTwoBytesFloatsFirst) {
  ScratchDir dir;
  SetDetailLevel(0.25f);
  SetMouseSensitivity(0.5f);
  SetEffectsVolume(0.75f);
  SetMusicVolume(1.0f);
  SetGameType(4);
  SetSelectedPlayer(17);
  SetSelectedWeapon(6);
  SetSelectedArena(2);
  ASSERT_TRUE(SaveGameSettingsTo(dir.File("states.rec").c_str()));
  std::vector<unsigned char> bytes = dir.Read("states.rec");
  ASSERT_EQ(bytes.size(), 32u);
  float f[4];
  std::int32_t n[4];
  // The four floats fill bytes 0 to 15 and the four 32-bit integers bytes 16 to 31. Copying them
  // out avoids reading a byte buffer through a differently typed pointer.
  std::memcpy(f, bytes.data(), 16);
  std::memcpy(n, bytes.data() + 16, 16);
  EXPECT_EQ(f[0], 0.25f);
  EXPECT_EQ(f[2], 0.75f);
  EXPECT_EQ(f[3], 1.0f);
  EXPECT_EQ(n[0], 4);
  EXPECT_EQ(n[1], 17);
  EXPECT_EQ(n[2], 6);
  EXPECT_EQ(n[3], 2);
  EXPECT_EQ(dir.EntryCount(), 1u);
  // A folder that does not exist is not created; the save reports false.
  EXPECT_FALSE(SaveGameSettingsTo(dir.File("none/states.rec").c_str()));
}

}  // namespace
