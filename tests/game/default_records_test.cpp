/*
 * Checks the records a fresh installation starts with, from single rows up to the files on disk.
 * Scratch directories stand in for the game's folder: tables are opened on them, filled with
 * defaults, and write their files when destroyed, so a file is read only after its tables are
 * gone. Other tests look at the rows in memory, at the built-in catalogues the rows come from, and
 * at a process that ends through the fatal-error exit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/fatal_error.h"
#include "game/records/builtin_catalogues.h"
#include "game/records/default_records.h"
#include "game/records/record_tables.h"
#include "host/rand15.h"
#include "host/text1251.h"
#include "tests/support/scratch_dir.h"

namespace {

// The four tables on the files of one directory, written when destroyed.
struct Tables {
  explicit Tables(const ScratchDir& dir)
      : players(dir.File("player.rec").c_str()),
        weapons(dir.File("weapon.rec").c_str()),
        arenas(dir.File("arena.rec").c_str()),
        keys(dir.File("keyboard.rec").c_str()) {}
  void CreateDefaults() { CreateDefaultRecords(players, weapons, arenas, keys); }
  PlayerProfileTable players;
  WeaponTable weapons;
  ArenaTable arenas;
  KeyMap keys;
};

// The temporary Tables dies at the end of this statement, so all four files are on disk when the
// function returns.
void RunDefaults(const ScratchDir& dir) { Tables(dir).CreateDefaults(); }

// A little-endian four-byte count, 0x0E = 14, followed by one byte for each of the 14 key codes.
const std::vector<unsigned char> kDefaultKeyboardFile = {0x0E, 0x00, 0x00, 0x00, 0x4B, 0x4D, 0x48, 0x50, 0x39,
                                                        0x1C, 0x38, 0x1D, 0x11, 0x12, 0x10, 0x1E, 0x2E, 0x2A};

TEST(DefaultRecords, EmptyDirectoryGetsFullFilesTheSameInEveryRun) {
  ScratchDir first, second;
  // Both runs must start from the same seed, or the random parts of the default records would
  // differ and the byte comparison below would fail.
  host::SeedRand15(1);  // the generator's state when the program starts
  RunDefaults(first);
  host::SeedRand15(1);
  RunDefaults(second);

  // The sizes fit a four-byte count plus equal rows: 4 + 50 * 380 = 19004 players, 4 + 8 * 268 =
  // 2148 weapons and 4 + 5 * 1484 = 7424 arenas. A change to a record's layout shows up here
  // first.
  EXPECT_EQ(first.Read("player.rec").size(), 19004u);
  EXPECT_EQ(first.Read("weapon.rec").size(), 2148u);
  EXPECT_EQ(first.Read("arena.rec").size(), 7424u);
  EXPECT_EQ(first.Read("keyboard.rec"), kDefaultKeyboardFile);
  for (const char* name : {"player.rec", "weapon.rec", "arena.rec"})
    EXPECT_EQ(first.Read(name), second.Read(name)) << name;
}

TEST(DefaultRecords, TablesAreFilledSortedAndInCatalogueOrder) {
  ScratchDir dir;
  Tables t(dir);
  t.CreateDefaults();

  ASSERT_EQ(RecordCount(t.players), 50);
  for (int i = 0; i < 50; ++i) {
    const PlayerProfile* p = t.players.Get(i);
    EXPECT_EQ(p->userCreated, 0);
    EXPECT_TRUE(p->games >= 0 && p->games < 10 && p->losses >= 0 && p->losses < 10 && p->wins >= 0 &&
                p->wins < 10);
    // Neighbours are compared, which proves the whole table runs from the highest rating down.
    // Equal scores are allowed.
    if (i > 0) {
      EXPECT_GE(RatingScore(*t.players.Get(i - 1)), RatingScore(*p));
    }
  }
  ASSERT_EQ(RecordCount(t.weapons), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t.weapons.Get(i)->catalogueIndex, i);
  ASSERT_EQ(RecordCount(t.arenas), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.arenas.Get(i)->games + t.arenas.Get(i)->wins + t.arenas.Get(i)->losses, 0);
  ASSERT_EQ(RecordCount(t.keys), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(t.keys.Get(i), DefaultKeyCodes[i]);
}

// Sixty players are more than the fifty defaults, and the table must be neither trimmed nor
// overwritten. The key map is filled with 0x20 to 0x2D, so its last entry, 0x20 + 13 = 0x2D, shows
// whether the custom keys survived.
TEST(DefaultRecords, FullTablesKeepTheirRows) {
  ScratchDir dir;
  Tables t(dir);
  PlayerProfile mine{};
  SetFieldText(mine.nickname, "mine");
  mine.userCreated = 1;
  for (int i = 0; i < 60; ++i) t.players.Set(i, mine);
  for (int i = 0; i < 14; ++i) t.keys.Set(i, 0x20 + i);
  t.CreateDefaults();
  ASSERT_EQ(RecordCount(t.players), 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(FieldText(t.players.Get(i)->nickname), "mine");
  EXPECT_EQ(t.keys.Get(13), 0x2D);

  // The settings screen's defaults button restores a full map.
  RestoreDefaultKeys(t.keys);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(t.keys.Get(i), DefaultKeyCodes[i]);
}

// Bytes of a record that no field text covers hold a pattern computed from their offset and the
// row: (89 * offset + 3 * row + 47) % 256. For player row 7, offset 365 gives 32553 % 256 = 41 and
// offset 30 gives 2738 % 256 = 178. Because nothing is left uninitialised there, files come out
// the same in every run.
TEST(DefaultRecords, RecordsCarryCatalogueFieldsOverTheFillPattern) {
  PlayerProfile p = DefaultPlayerRecord(7, 1, 2, 3);
  const BuiltInPlayer& row = BuiltInPlayers()[7];
  EXPECT_EQ(FieldText(p.nickname), row.nickname);
  EXPECT_EQ(FieldText(p.motto), row.motto);
  EXPECT_EQ(p.age, row.age);
  EXPECT_EQ(p.sex, row.sex);
  EXPECT_EQ(p.bodyModel, row.bodyModel);
  EXPECT_EQ(FieldText(p.accuracy), SkillWord(row.skills[0]));
  EXPECT_EQ(std::string(SkillWord(1)), W1251F("Средняя"));
  EXPECT_EQ(p.games + p.losses + p.wins, 6);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&p);
  EXPECT_EQ(bytes[365], (89 * 365 + 3 * 7 + 47) % 256);
  EXPECT_EQ(bytes[30], (89 * 30 + 3 * 7 + 47) % 256);  // after the nickname's terminator

  WeaponRecord w = DefaultWeaponRecord(4, 0, 0, 0);
  EXPECT_EQ(FieldText(w.name), W1251F("Титан-90"));
  EXPECT_EQ(w.magazine, 100);
  EXPECT_EQ(w.gunModel, 1);
  EXPECT_EQ(FieldText(w.action), "Blow-forward");
  // Row 4 at offset 254: (22606 + 12 + 47) % 256 = 137.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&w)[254], (89 * 254 + 3 * 4 + 47) % 256);

  ArenaRecord a = DefaultArenaRecord(1);
  EXPECT_EQ(FieldText(a.name), W1251F("Темный парк"));
  EXPECT_EQ(FieldText(a.size), W1251F("3.1 кв.км."));
  EXPECT_EQ(a.picture, 1);
  EXPECT_EQ(a.voiceGroup, 1);
}

// Every catalogue text fits its record field and no two rows repeat one.
TEST(DefaultRecords, CatalogueTextsFitAndAreDistinct) {
  // Each set drops duplicates, so a final size equal to the number of rows proves that no text
  // repeats.
  std::set<std::string> nicknames, names, mottos, descriptions;
  for (int i = 0; i < kBuiltInPlayerCount; ++i) {
    const BuiltInPlayer& r = BuiltInPlayers()[i];
    // Strictly less than the field size, which leaves room for the terminating zero.
    EXPECT_LT(std::strlen(r.nickname), sizeof(PlayerProfile::nickname)) << i;
    EXPECT_LT(std::strlen(r.name), sizeof(PlayerProfile::name)) << i;
    EXPECT_LT(std::strlen(r.height), 8u) << i;
    EXPECT_LT(std::strlen(r.style), sizeof(PlayerProfile::style)) << i;
    EXPECT_LT(std::strlen(r.motto), sizeof(PlayerProfile::motto)) << i;
    EXPECT_LT(std::strlen(r.description), sizeof(PlayerProfile::description)) << i;
    // Sex and body model must agree: models 0 and 1 go with sex 1, models 2 and 3 with sex 0, and
    // any other sex fails.
    EXPECT_TRUE(r.sex == 1 ? r.bodyModel < 2 : r.sex == 0 && r.bodyModel >= 2 && r.bodyModel < 4) << i;
    EXPECT_LE(r.rank, 2);
    for (std::uint8_t s : r.skills) EXPECT_LE(s, 2);
    nicknames.insert(r.nickname);
    names.insert(r.name);
    mottos.insert(r.motto);
    descriptions.insert(r.description);
  }
  EXPECT_EQ(nicknames.size(), 50u);
  EXPECT_EQ(names.size(), 50u);
  EXPECT_EQ(mottos.size(), 50u);
  EXPECT_EQ(descriptions.size(), 50u);

  std::set<std::string> weaponTexts;
  for (int i = 0; i < kBuiltInWeaponCount; ++i) {
    const BuiltInWeapon& r = BuiltInWeapons()[i];
    for (const char* t : {r.name, r.type, r.barrel, r.tank, r.action, r.accuracy, r.rate, r.range})
      EXPECT_LT(std::strlen(t), 31u) << i;
    // The separator keeps fields apart, so "ab" + "c" and "a" + "bc" count as different. Name,
    // type and action are left out of the key and may repeat between weapons.
    weaponTexts.insert(std::string(r.barrel) + "|" + r.tank + "|" + r.accuracy + "|" + r.rate + "|" + r.range);
    EXPECT_EQ(r.catalogueIndex, i);
    EXPECT_LT(r.gunModel, 3);
  }
  EXPECT_EQ(weaponTexts.size(), 8u);

  std::set<std::string> arenaTexts;
  for (int i = 0; i < kBuiltInArenaCount; ++i) {
    const BuiltInArena& r = BuiltInArenas()[i];
    EXPECT_LT(std::strlen(r.shortDescription), sizeof(ArenaRecord::shortDescription)) << i;
    EXPECT_LT(std::strlen(r.longDescription), sizeof(ArenaRecord::longDescription)) << i;
    // Short and long texts share one set: five arenas must give ten entries, so a short text may
    // not equal a long one either.
    arenaTexts.insert(r.shortDescription);
    arenaTexts.insert(r.longDescription);
  }
  EXPECT_EQ(arenaTexts.size(), 10u);
}

// The process-wide tables write their files when the program ends through
// the fatal-error exit.
TEST(DefaultRecordsDeathTest, ProcessTablesAreWrittenAtExit) {
  ScratchDir dir;
  // The statement runs in a child process, so its change of directory leaves the test program
  // where it was. The child moves there before creating records so that the files land in the
  // scratch directory, and a failed chdir exits with 2, which the expected code 1 rejects. The
  // parent reads the files once the child has ended.
  EXPECT_EXIT(
      {
        if (chdir(dir.Path().c_str()) != 0) std::exit(2);
        CreateDefaultRecords();
        FatalError("VORN: File \"%s\" not found.", "x.tga");
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(dir.Read("player.rec").size(), 19004u);
  EXPECT_EQ(dir.Read("weapon.rec").size(), 2148u);
  EXPECT_EQ(dir.Read("arena.rec").size(), 7424u);
  EXPECT_EQ(dir.Read("keyboard.rec"), kDefaultKeyboardFile);
}

}  // namespace
