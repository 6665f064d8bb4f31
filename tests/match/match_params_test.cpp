#include "game/match/match_params.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/timer.h"
#include "game/records/record_table.h"
#include "host/clock.h"
#include "host/rand15.h"

namespace {

// Tables without files: rows are set by the tests.
struct Tables {
  Tables() : players(nullptr), rifles(nullptr) {
    PlayerProfile p{};
    p.bodyModel = 2;
    players.Set(0, p);
    p.bodyModel = 0xFF;  // a damaged byte
    players.Set(1, p);
    WeaponRecord w{};
    w.gunModel = 1;
    w.magazine = 30;
    rifles.Set(0, w);
    w.gunModel = 2;
    w.magazine = 45;
    rifles.Set(1, w);
  }
  PlayerProfileTable players;
  WeaponTable rifles;
};

TEST(MatchParams, RowsOfTheChoiceTypes) {
  Tables t;
  struct Case {
    int type, mode, scoreLimit;
  } cases[] = {
      {GameTypeCaptureTheFlag, ModeCaptureTheFlag, 3},
      {GameTypeAssassins, ModePresident, 3},
      {GameTypeDefenceAndAttack, ModeTimedDefence, 3},
      {GameTypeFreeForAll, ModeFreeForAll, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MatchParams p = MatchParamsFor(c.type, 2, 0, 1, t.players, t.rifles);
    EXPECT_EQ(p.mode, c.mode);
    EXPECT_EQ(p.level, 4);  // arena 2 is level 4
    EXPECT_EQ(p.bodyModel, 2);
    EXPECT_EQ(p.rifleModel, 2);
    EXPECT_EQ(p.ammunition, 45);
    EXPECT_EQ(p.timeLimit, 20);
    EXPECT_EQ(p.scoreLimit, c.scoreLimit);
  }
}

TEST(MatchParams, ArenaTableAndOutOfRangeChoices) {
  Tables t;
  const int levels[] = {1, 2, 4, 0, 3};
  for (int arena = 0; arena < 5; ++arena)
    EXPECT_EQ(MatchParamsFor(GameTypeFreeForAll, arena, 0, 0, t.players, t.rifles).level, levels[arena]);
  // An arena, player or rifle outside its table, and a damaged body byte.
  MatchParams p = MatchParamsFor(GameTypeCaptureTheFlag, 7, 9, 9, t.players, t.rifles);
  EXPECT_EQ(p.level, 1);
  EXPECT_EQ(p.bodyModel, 0);
  EXPECT_EQ(p.rifleModel, 1);  // rifle row 0
  EXPECT_EQ(p.ammunition, 30);
  EXPECT_EQ(MatchParamsFor(GameTypeCaptureTheFlag, 0, 1, 0, t.players, t.rifles).bodyModel, 0);
  // A game type outside the table plays arcade.
  EXPECT_EQ(MatchParamsFor(17, 0, 0, 0, t.players, t.rifles).ammunition, 120);
}

TEST(MatchParams, ArcadeAndNetworkDrawLevelBodyRifleInOrder) {
  Tables t;
  host::InstallManualClock(123457);
  const std::uint32_t seed = TimerMs();
  host::Lcg15 replay;
  replay.state = seed;
  const int level = replay.Next() % 5, body = replay.Next() % 4, rifle = replay.Next() % 3;
  for (int type : {int(GameTypeArcade), int(GameTypeNetwork)}) {
    SCOPED_TRACE(type);
    MatchParams p = MatchParamsFor(type, 0, 0, 0, t.players, t.rifles);
    EXPECT_EQ(p.mode, ModeFreeForAll);
    EXPECT_EQ(p.level, level);
    EXPECT_EQ(p.bodyModel, body);
    EXPECT_EQ(p.rifleModel, rifle);
    EXPECT_EQ(p.ammunition, 120);
    EXPECT_EQ(p.scoreLimit, 12);
  }
  // A client keeps the arena's level and waits for the host's limit; the
  // body and rifle are still the first two draws.
  replay.state = seed;
  const int clientBody = replay.Next() % 4, clientRifle = replay.Next() % 3;
  MatchParams c = MatchParamsFor(GameTypeNetwork, 3, 0, 0, t.players, t.rifles, false);
  EXPECT_EQ(c.level, 0);
  EXPECT_EQ(c.bodyModel, clientBody);
  EXPECT_EQ(c.rifleModel, clientRifle);
  EXPECT_EQ(c.scoreLimit, 0);
  host::RemoveManualClock();
}

}  // namespace
