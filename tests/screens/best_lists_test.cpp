// The best players and best rifles screens through the cycle: rows on their
// slant and timing, the row limits, the rating order, and the ways out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/screen_states.h"
#include "frontend/screens/best_lists_screens.h"
#include "game/records/default_records.h"
#include "host/text1251.h"
#include "tests/screens/record_fixture.h"
#include "tests/screens/screen_fixture.h"

using namespace screen_test;

namespace {

constexpr int kTableLine = 2;

// One row of the table as laid out: its letters, where its first letter
// rests and when it starts, and each item's first x (a new item where the
// start time or the pen jumps).
struct Row {
  std::string text;
  float firstX = 1e9f;
  std::uint32_t firstDelay = 0;
};

class BestListsTest : public ScreenTest {
 protected:
  // The table line's rows by y, read right after Run laid them out.
  template <class S>
  std::map<int, Row> Table() {
    Watched<S> screen;
    std::map<int, Row> rows;
    bool read = false;
    screen.afterLines = [&](ScreenRun& run) {
      if (read) return;
      read = true;
      const TextLine* line = run.LineAt(kTableLine);
      for (int i = 0; i < line->letterCount; ++i) {
        const TextLetter& l = line->letters[i];
        if (l.progress == -1.0f) continue;
        Row& row = rows[int(l.path[2].y)];
        if (l.path[2].x < row.firstX) {
          row.firstX = l.path[2].x;
          row.firstDelay = l.startTime - runStart;
        }
        row.text += char(l.character);
      }
    };
    script = [](std::uint32_t elapsed) {
      if (elapsed == 200) host::PostQuit();
    };
    EXPECT_EQ(Show(screen), StateMainMenu);
    return rows;
  }
};

}  // namespace

TEST_F(BestListsTest, TenBestPlayersOfAllKindsOnTheSlantWithTheTenthRankAt104) {
  std::vector<PlayerProfile> profiles;
  // Twelve players, rated by wins; created and built-in alike; the table
  // starts in the reverse order.
  for (int i = 0; i < 12; ++i) profiles.push_back(Profile(std::string("p").append(std::to_string(i)).c_str(), i % 2 == 0, 0, i, 0));
  SetPlayers(profiles);
  const std::map<int, Row> rows = Table<BestPlayersScreen>();
  ASSERT_EQ(rows.size(), 11u);  // the heads and ten rows
  const Row& heads = rows.at(180);
  EXPECT_EQ(heads.text, std::string(W1251F("КличкаВсегоПобедПораж.")));
  EXPECT_EQ(heads.firstX, 240.0f);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows.at(200 + 20 * i);
    const int wins = 11 - i;
    EXPECT_EQ(row.text, std::to_string(i + 1) + "p" + std::to_string(wins) + "0" + std::to_string(wins) + "0");
    EXPECT_EQ(row.firstX, i == 9 ? 104.0f : float(200 - 10 * i));
    EXPECT_EQ(row.firstDelay, std::uint32_t(500 + 200 * i));
  }
}

TEST_F(BestListsTest, FewerPlayersThanTenShowAsManyRows) {
  SetPlayers({Profile("solo", true, 3, 2, 1)});
  // The table cannot shrink: its other rows are fillers rated far below.
  const std::map<int, Row> rows = Table<BestPlayersScreen>();
  ASSERT_TRUE(rows.count(200));
  EXPECT_EQ(rows.at(200).text, "1solo321");
}

TEST_F(BestListsTest, FiveBestRiflesByRatingNotCatalogue) {
  SetCatalogues();
  // Catalogue rows 0..7; rated best: 6, 2, 7, then 0 and 1 with no games.
  const int wins[kBuiltInWeaponCount] = {0, 0, 5, 0, 0, 0, 9, 3};
  for (int i = 0; i < kBuiltInWeaponCount; ++i) {
    const int losses = wins[i] == 0 && i > 1 ? 1 : 0;
    GetWeaponTable().Set(i, DefaultWeaponRecord(i, wins[i] + losses, losses, wins[i]));
  }
  std::vector<std::string> names;
  for (int i : {6, 2, 7, 0, 1}) {
    const WeaponRecord w = DefaultWeaponRecord(i, 0, 0, 0);
    names.push_back(std::string(FieldText(w.name)) + std::string(FieldText(w.type)));
  }
  const std::map<int, Row> rows = Table<BestRiflesScreen>();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows.at(180).text, std::string(W1251F("НазваниеТипВсегоПобедПораж.")));
  const std::string scores[5] = {"990", "550", "330", "000", "000"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Row& row = rows.at(200 + 30 * i);
    EXPECT_EQ(row.text, std::to_string(i + 1) + names[std::size_t(i)] + scores[i]);
    EXPECT_EQ(row.firstX, float(150 - 10 * i));
    EXPECT_EQ(row.firstDelay, std::uint32_t(500 + 200 * i));
  }
  // The sort stays in the shared table.
  EXPECT_EQ(GetWeaponTable().Get(0)->catalogueIndex, 6);
}

TEST_F(BestListsTest, BackLeadsToTheStatisticsMenuIdleToTheMainMenu) {
  SetPlayers({Profile("solo", true, 3, 2, 1)});
  SetCatalogues();
  for (bool rifles : {false, true}) {
    SCOPED_TRACE(rifles);
    script = [](std::uint32_t elapsed) { ClickAt(elapsed, 3000, 585, 40); };
    step = nullptr;
    BestPlayersScreen players;
    BestRiflesScreen riflesScreen;
    EXPECT_EQ(rifles ? Show(riflesScreen) : Show(players), StateStatsMenu);
    EXPECT_LE(took, 4100u);
    script = nullptr;
    step = QuickIdle;
    EXPECT_EQ(rifles ? Show(riflesScreen) : Show(players), StateMainMenu);
    EXPECT_GE(took, 121000u);
  }
}
