/*
 * Drives the record tables through their public calls and checks both the rows in memory and the
 * bytes on disk. A table reads its file in the constructor, changes through Set and the sorts, and
 * writes in the destructor or on Save, so the tests use inner scopes and stderr captures to pin
 * down when each happens. Tables are declared after their ScratchDir, so they are destroyed, and
 * write, while the directory still exists. The closing tests cover the key map and the index
 * check, which turn out-of-range bytes into 0.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "game/records/key_map.h"
#include "game/records/record_table.h"
#include "tests/support/scratch_dir.h"

namespace {

// The numbers come in the order games, losses, wins. The record starts zeroed, so fields not set
// here hold the same bytes in every run and whole records can be compared or written predictably.
PlayerProfile Player(const char* nick, int games, int losses, int wins) {
  PlayerProfile p{};
  SetFieldText(p.nickname, nick);
  p.games = games;
  p.losses = losses;
  p.wins = wins;
  return p;
}

// A record file: the 32-bit count, then `bytes` bytes of records.
std::vector<unsigned char> RecordFileBytes(std::int32_t count, std::size_t bytes, unsigned char fill) {
  // The fill covers the count's four bytes too; the copy on the next line then overwrites them
  // with the count in the machine's own byte order.
  std::vector<unsigned char> out(4 + bytes, fill);
  std::memcpy(out.data(), &count, 4);
  return out;
}

TEST(RecordTable, GetAndSetBoundsAndGrowth) {
  ScratchDir dir;
  PlayerProfileTable table(dir.File("player.rec").c_str());
  for (int i = 0; i < 3; ++i) table.Set(i, Player("a", 1, 1, 1));
  ASSERT_EQ(RecordCount(table), 3);

  // Setting past the end grows the table to index + 1 rows: with 3 rows, Set(10) gives 11, and
  // rows 3 to 9 come into being as zeroed records.
  EXPECT_TRUE(table.Set(10, Player("ten", 0, 0, 5)));
  ASSERT_EQ(RecordCount(table), 11);
  static const PlayerProfile zero{};
  // Comparing the raw bytes covers the whole record, so a gap row with any leftover byte fails,
  // not just one with a wrong name or score.
  for (int i = 3; i < 10; ++i) EXPECT_EQ(std::memcmp(table.Get(i), &zero, sizeof zero), 0) << i;
  EXPECT_EQ(FieldText(table.Get(10)->nickname), "ten");
  EXPECT_EQ(table.Get(0)->games, 1);

  EXPECT_EQ(table.Get(-1), nullptr);
  // With 11 rows the last index is 10, so 11 is the first one refused.
  EXPECT_EQ(table.Get(11), nullptr);
  EXPECT_FALSE(table.Set(-1, Player("neg", 0, 0, 0)));
  // Storing at the largest int would need a count one higher than an int can hold, so Set has to
  // refuse before it computes a size. The count below shows that a refused Set leaves the table as
  // it was.
  EXPECT_FALSE(table.Set(std::numeric_limits<int>::max(), Player("max", 0, 0, 0)));
  EXPECT_EQ(RecordCount(table), 11);

  // A row of the table itself may be stored beyond its end.
  EXPECT_TRUE(table.Set(40, *table.Get(10)));
  EXPECT_EQ(FieldText(table.Get(40)->nickname), "ten");
}

// The rows loaded are the smaller of the stored count and the whole 268-byte records present, with
// a negative count taken as 0. For {5, 2 * 268 + 267} the data is 803 bytes, which holds 2 whole
// records, so 2 are kept. A message is expected whenever the count times 268 differs from the
// bytes that follow it.
TEST(RecordTable, LoadTrustsTheCountOnlyAsFarAsTheFileHolds) {
  struct Case {
    std::int32_t storedCount;
    std::size_t recordBytes;
    int expected;
    bool damaged;  // one line on standard error names the file
  } cases[] = {
      {3, 3 * 268, 3, false},            // consistent
      {0, 0, 0, false},                  // an empty table's file
      {1000, 2 * 268, 2, true},          // count beyond the data
      {2, 2 * 268 + 100, 2, true},       // trailing partial record ignored
      {5, 2 * 268 + 267, 2, true},       // short last record dropped
      {-7, 2 * 268, 0, true},            // negative count
      {INT32_MAX, 268, 1, true},         // huge count
      {0, 3 * 268, 0, true},             // zero count
      {1, 2 * 268, 1, true},             // records beyond the count
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    // Filling with 'x' leaves no zero byte in any record, so every text field arrives without a
    // terminator.
    std::vector<unsigned char> file = RecordFileBytes(c.storedCount, c.recordBytes, 'x');
    dir.Write("weapon.rec", file.data(), file.size());
    // Loading happens in the constructor, so the capture has to start before the table is made.
    testing::internal::CaptureStderr();
    WeaponTable table(dir.File("weapon.rec").c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(RecordCount(table), c.expected) << c.storedCount << " " << c.recordBytes;
    // Counting line ends checks for exactly one message on a damaged file and silence on a sound
    // one, including the valid empty table.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.damaged ? 1 : 0) << said;
    if (c.damaged) {
      EXPECT_NE(said.find(dir.File("weapon.rec") + " is damaged"), std::string::npos) << said;
      EXPECT_NE(said.find(std::to_string(c.expected) + " whole records"), std::string::npos) << said;
    }
    for (int i = 0; i < RecordCount(table); ++i) {
      // Texts without a terminator are ended within their width.
      EXPECT_EQ(FieldText(table.Get(i)->name).size(), 30u);
      EXPECT_EQ(table.Get(i)->name[30], '\0');
    }
  }
}

// Three bytes cannot hold the 4-byte count, so the short file is treated like a missing or empty
// one. None of them makes construction fail.
TEST(RecordTable, MissingShortOrEmptyFileGivesEmptyTable) {
  ScratchDir dir;
  unsigned char three[3] = {1, 0, 0};
  dir.Write("short.rec", three, sizeof three);
  dir.Write("empty.rec", three, 0);
  // Each table is destroyed at the end of its pass, so the file checks after the loop see what the
  // destructors left behind.
  for (const char* name : {"missing.rec", "short.rec", "empty.rec"}) {
    ArenaTable table(dir.File(name).c_str());
    EXPECT_EQ(RecordCount(table), 0) << name;
    EXPECT_EQ(table.Get(0), nullptr);
  }
  // An empty table does not write: the old (short) file stays as it was.
  EXPECT_EQ(dir.Read("short.rec").size(), 3u);
  EXPECT_FALSE(dir.Exists("missing.rec"));
}

TEST(RecordTable, WritesOnDestructionAndReadsBackTheSameBytes) {
  ScratchDir dir;
  std::string path = dir.File("player.rec");
  {
    // The inner scope ends the table's life, and with it triggers the write, before the file is
    // read back.
    PlayerProfileTable table(path.c_str());
    table.Set(0, Player("first", 1, 2, 3));
    table.Set(1, Player("second", 4, 5, 6));
  }
  std::vector<unsigned char> bytes = dir.Read("player.rec");
  ASSERT_EQ(bytes.size(), 4u + 2 * sizeof(PlayerProfile));
  // The count is stored low byte first, so two records give a first byte of 2.
  EXPECT_EQ(bytes[0], 2);
  // Six bytes take in the terminator after "first". The match at offset 4 also fixes the nickname
  // as the first field of the record.
  EXPECT_EQ(std::memcmp(bytes.data() + 4, "first", 6), 0);
  EXPECT_EQ(dir.EntryCount(), 1u);  // no temporary file left beside it
  {
    // This second table writes again when its scope ends, so the final comparison shows that
    // loading and saving unchanged rows reproduces the file byte for byte.
    PlayerProfileTable table(path.c_str());
    ASSERT_EQ(RecordCount(table), 2);
    EXPECT_EQ(FieldText(table.Get(1)->nickname), "second");
    EXPECT_EQ(table.Get(1)->wins, 6);
  }
  EXPECT_EQ(dir.Read("player.rec"), bytes);
}

// Save is called directly because a destructor cannot return the failure. The capture ends before
// the table is destroyed, so anything said at that point is not counted here.
TEST(RecordTable, SaveIntoAMissingDirectoryFailsWithALineNamingTheFile) {
  ScratchDir dir;
  PlayerProfileTable table(dir.File("gone/player.rec").c_str());
  table.Set(0, Player("x", 0, 0, 0));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(table.Save());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find(dir.File("gone/player.rec")), std::string::npos) << said;
}

// Equal scores keep their earlier order: b stays before e at 2.2 and a before c at 1.1, then f at
// 0.1 and d at -0.9, which spells "beacfd".
TEST(RecordTable, SortByRatingIsDescendingAndStable) {
  ScratchDir dir;
  PlayerProfileTable table(dir.File("player.rec").c_str());
  // Scores: a 1.1, b 2.2, c 1.1, d -0.9, e 2.2, f 0.1 (one game only)
  const char* names[] = {"a", "b", "c", "d", "e", "f"};
  // The columns follow Player's order of games, losses, wins, so {0, 1, 0} is one loss and scores
  // -0.9.
  int stats[][3] = {{0, 0, 1}, {0, 0, 2}, {0, 0, 1}, {0, 1, 0}, {0, 0, 2}, {1, 0, 0}};
  for (int i = 0; i < 6; ++i) table.Set(i, Player(names[i], stats[i][0], stats[i][1], stats[i][2]));
  table.SortByRating();
  std::string order;
  for (int i = 0; i < 6; ++i) order += FieldText(table.Get(i)->nickname);
  EXPECT_EQ(order, "beacfd");
}

// A win adds 1.1, a loss takes 0.9 and a game adds 0.1, so this profile scores 7.7 - 2.7 + 1.0 =
// 6.0. The expected value uses float constants so that it rounds as the weights do.
TEST(RecordTable, RatingScoreUsesFloatWeights) {
  PlayerProfile p = Player("p", 10, 3, 7);
  EXPECT_FLOAT_EQ(RatingScore(p), 7 * 1.1f - 3 * 0.9f + 10 * 0.1f);
}

// Rows start with catalogue indexes 3, 2, 1, 0 and row 2, index 1, has the wins. Argument 0 sorts
// by rating and gives 1, 3, 2, 0; argument 1 sorts by ascending catalogue index and gives 0, 1, 2,
// 3.
TEST(RecordTable, WeaponsSortByRatingOrByCatalogue) {
  ScratchDir dir;
  WeaponTable table(dir.File("weapon.rec").c_str());
  for (int i = 0; i < 4; ++i) {
    WeaponRecord w{};
    w.catalogueIndex = std::uint8_t(3 - i);
    w.wins = i == 2 ? 9 : 0;
    table.Set(i, w);
  }
  table.SortByRating(0);
  EXPECT_EQ(table.Get(0)->catalogueIndex, 1);  // the winner first
  EXPECT_EQ(table.Get(1)->catalogueIndex, 3);  // then the rest in their order
  table.SortByRating(1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table.Get(i)->catalogueIndex, i);
}

// The check is made on reading: Set stores 0xC8 and the row counts, but Get answers 0 for it. Rows
// outside the table also read as 0, so callers need no separate bounds check.
TEST(KeyMap, CodesOutsideTheKeyboardTableReadAsNoKey) {
  ScratchDir dir;
  KeyMap keys(dir.File("keyboard.rec").c_str());
  keys.Set(0, 0x1D);
  keys.Set(1, 0xC8);  // a damaged file's byte
  EXPECT_EQ(keys.Get(0), 0x1D);
  EXPECT_EQ(keys.Get(1), 0);
  EXPECT_EQ(keys.Get(2), 0);
  EXPECT_EQ(keys.Get(-1), 0);
  EXPECT_EQ(RecordCount(keys), 2);
}

// An index equal to the limit is already out of range: 3 is the last body model accepted and 4
// falls back to 0.
TEST(RecordLayouts, CheckedIndexKeepsDamagedBytesInRange) {
  EXPECT_EQ(CheckedIndex(3, kBodyModels), 3);
  EXPECT_EQ(CheckedIndex(4, kBodyModels), 0);
  EXPECT_EQ(CheckedIndex(255, kGunModels), 0);
}

}  // namespace
