// The bot's brain on hand-made matches: sight lines, whom it shoots and how
// often, getting unstuck, being killed and walking its path.
#include "game/players/bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/timer.h"
#include "game/level/collision.h"
#include "game/level/waypoints.h"
#include "game/match/game_mode.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/clock.h"
#include "tests/match/bare_match.h"

namespace {
using matchtest::BareMatch;

void FreeAllPellets() {
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
}

struct BotMatch : ::testing::Test {
  BotMatch() {
    host::InstallManualClock(100000);
    GetWaypointSet().Reset();
    const std::int32_t nobody[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(nobody);
    FreeAllPellets();
  }
  ~BotMatch() override {
    FreeAllPellets();
    for (int i = 0; i < kRosterSlots; ++i) RosterClearSlot(i);
    GetWaypointSet().Reset();
    host::RemoveManualClock();
  }
  // A bot as addbot leaves it, standing at `at` facing -x.
  Player* AddBot(int team, Vec3 at) {
    Player* p = m.Add(team, at);
    p->kind = PlayerBot;
    p->fireInterval = kOtherFireInterval;
    p->magazine = p->capacity = p->reserve = 100;
    p->lastShot = p->runToggleTime = p->waypointCheckTime = p->lookTime = TimerMs();
    p->endPosition = at;
    RosterSetNetSlot(p->slot, team - 1, "bot", 0, 0);
    return p;
  }
  // Updates the bot every 20 ms for `ms`; the times it fired. A pinned bot
  // is put back where it stood before every update, so it looks from one
  // place (and is held there, not stuck).
  std::vector<std::uint32_t> Run(Player* bot, int ms, bool pinned = false, bool keepSweepAway = false) {
    std::vector<std::uint32_t> shots;
    const Vec3 at = bot->BodyPosition();
    for (int t = 0; t < ms; t += 20) {
      host::AdvanceManualClock(20);
      if (keepSweepAway) bot->lookTime = TimerMs();
      if (pinned) {
        bot->body->position = bot->endPosition = at;
        bot->stillSince = TimerMs();
      }
      const int before = bot->magazine;
      bot->Update();
      m.Update();
      if (bot->magazine < before) shots.push_back(TimerMs());
      bot->magazine = 100;
    }
    return shots;
  }
  BareMatch m;
};

TEST_F(BotMatch, ASightLineSeesTheEnemyUnlessAWallStandsFartherThanItsToleranceBeforeHim) {
  Player* target = m.Add(2, Vec3(400, 0, 0));
  const Vec3 from(0, 0, 0);
  struct Case {
    float wallAt;  // x of a thin wall between, 0 for none
    bool listed;   // the target's mesh is in the collision list
    bool sees;
  } cases[] = {
      {0, true, true},     // clear line
      {0, false, false},   // nothing to hit at all
      {300, true, false},  // a wall 100 before him
      {360, true, false},  // 40 before him
      {370, true, true},   // 30 before him: within the tolerance
  };
  for (const Case& c : cases) {
    MeshNode* wall = c.wallAt != 0 ? m.AddLevelBox(Vec3(c.wallAt, 0, 0), Vec3(1, 100, 100)) : nullptr;
    if (c.listed) SetCollisionExtra(0, target->mesh);
    EXPECT_EQ(BotSeesEnemy(from, target->BodyPosition()), c.sees) << "wall at " << c.wallAt;
    ClearCollisionExtra(0);
    if (wall != nullptr) {
      wall->Detach();
      BuildCollisionList(&m.level);
    }
  }
}

// Whom a bot shoots at: a team-mate 200 ahead, and a blue behind a wall.
struct TargetCase {
  int mode;
  bool shootsMate;
};
class BotTargets : public BotMatch, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(BotTargets, TeamMatesOnlyInFreeForAllAndNobodyBehindAWall) {
  m.game.mode = GetParam().mode;
  Player* bot = AddBot(1, Vec3(0, 0, 0));
  Player* mate = AddBot(1, Vec3(-200, 0, 0));
  Player* enemy = AddBot(2, Vec3(0, 0, 500));
  m.AddLevelBox(Vec3(0, 0, 250), Vec3(200, 100, 2));
  const std::vector<std::uint32_t> shots = Run(bot, 12000, true);
  if (GetParam().shootsMate) {
    EXPECT_FALSE(shots.empty());
    EXPECT_EQ(bot->aimPoint.x, mate->BodyPosition().x);
  } else {
    EXPECT_TRUE(shots.empty()) << shots.size() << " shots";
  }
  EXPECT_NE(bot->aimPoint.z, enemy->BodyPosition().z);
}
INSTANTIATE_TEST_SUITE_P(Modes, BotTargets,
                         ::testing::Values(TargetCase{ModeCaptureTheFlag, false}, TargetCase{ModePresident, false},
                                           TargetCase{ModeTimedDefence, false},
                                           TargetCase{ModeFreeForAll, true}));

TEST_F(BotMatch, QuickLookShotsKeepTheFireIntervalSweepShotsDoNot) {
  m.game.mode = ModeFreeForAll;
  Player* bot = AddBot(1, Vec3(0, 0, 0));
  Player* near = AddBot(2, Vec3(-300, 0, 0));
  const std::uint32_t start = TimerMs();
  // Only the quick look (the sweep is kept waiting): one shot each 5000 ms.
  std::vector<std::uint32_t> shots = Run(bot, 16000, true, true);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_GE(shots[0] - start, 5000u);
  for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 5000u);

  // Beyond the quick look's 600 only the sweep fires, every 2 to 4 s, and the
  // time of the last shot stays.
  near->body->position = Vec3(-900, 0, 0);
  m.Update();
  const std::uint32_t last = bot->lastShot;
  shots = Run(bot, 12000, true);
  ASSERT_GE(shots.size(), 3u);
  for (std::size_t i = 1; i < shots.size(); ++i) {
    EXPECT_GT(shots[i] - shots[i - 1], 2000u);
    EXPECT_LE(shots[i] - shots[i - 1], 4020u);
  }
  EXPECT_EQ(bot->lastShot, last);
}

TEST_F(BotMatch, ABotThatCannotMoveForEightSecondsRespawnsProtectedWithAHitTaken) {
  m.game.mode = ModeFreeForAll;
  Player* bot = AddBot(1, Vec3(350, 0, 50));
  // A wall right ahead (the bot walks towards -x).
  m.AddLevelBox(Vec3(335, 0, 50), Vec3(2, 100, 100));
  Run(bot, 1000);
  const Vec3 stuck = bot->BodyPosition();
  Run(bot, 6900);
  EXPECT_EQ(bot->BodyPosition().x, stuck.x);
  EXPECT_EQ(bot->protectionActive, 0);
  EXPECT_EQ(SlotHitsTaken(bot->slot), 0);
  Run(bot, 400);
  EXPECT_EQ(bot->protectionActive, 1);
  EXPECT_EQ(bot->invulnerable, 1);
  EXPECT_EQ(SlotHitsTaken(bot->slot), 1);
  EXPECT_EQ(bot->BodyPosition().x, m.map.ffaSpawns[0].x);
  // Protected, it is not counted as stuck again.
  Run(bot, 9000);
  EXPECT_EQ(SlotHitsTaken(bot->slot), 1);
}

TEST_F(BotMatch, AKilledBotIsMarkedDeadAndLeavesTheScene) {
  Player* bot = AddBot(1, Vec3(0, 0, 0));
  bot->brainState = kBrainKilled;
  Run(bot, 20);
  EXPECT_EQ(bot->dead, 1);
  EXPECT_EQ(bot->body->parent, nullptr);
  bot->Respawn(1);
  EXPECT_EQ(bot->brainState, kBrainStart);
  EXPECT_EQ(bot->dead, 0);
}

TEST_F(BotMatch, WalksItsPathToBothEndsAndBack) {
  m.game.mode = ModeFreeForAll;
  WaypointSet& set = GetWaypointSet();
  set.pathCount = 1;
  set.paths[0].pointCount = 3;
  for (int i = 0; i < 3; ++i) set.paths[0].points[i] = Vec3(1000.0f + 100.0f * float(i), 0, 1000);
  Player* bot = AddBot(1, Vec3(980, 0, 1000));
  bot->waypoints.position = bot->BodyPosition();
  PlaceOnNearestPathEnd(&set, &bot->waypoints);
  ASSERT_EQ(bot->waypoints.path, 0);
  float low = 1e9f, high = -1e9f;
  for (int t = 0; t < 60000; t += 200) {
    Run(bot, 200);
    const Vec3 at = bot->BodyPosition();
    low = std::min(low, at.x);
    high = std::max(high, at.x);
    EXPECT_NEAR(at.z, 1000.0f, 1.0f);
  }
  EXPECT_LT(low, 1020.0f);
  EXPECT_GT(high, 1180.0f);
  EXPECT_GT(low, 900.0f);
  EXPECT_LT(high, 1300.0f);
}

}  // namespace
