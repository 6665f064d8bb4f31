/*
 * Fires single pellets from a fixed shooter, steps the manual clock and checks what the end of
 * each flight leaves behind: roster counts, the victim's state, a ticker line or a splat. Pellet
 * pools, splat pools, roster, ticker and clock are shared by the whole program, so the fixture
 * puts them into a known state before each test. FireAndFly calls UpdateBullet directly and
 * registers the players' meshes for collision itself; the last test goes through FlyPellets
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/mesh.h"
#include "engine/scene/mesh_node.h"
#include "game/level/collision.h"
#include "game/match/game_frame.h"
#include "game/match/game_mode.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/clock.h"
#include "host/text1251.h"
#include "tests/match/bare_match.h"

namespace {
using matchtest::BareMatch;

// A match on one computer: the shooter at the origin facing -x, its pellets
// 40 units a frame of 20 ms; roster slots as network slots so hits count
// without profiles.
struct PelletFlight : ::testing::Test {
  PelletFlight() {
    host::InstallManualClock(100000);
    // With every entry free, the next shot lands in entry 0 of its pool, which is where the tests
    // look for it.
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kSplatsPerPool; ++i) SplatPool(k)[i].time = 0;
    ClearMessages();
    const std::int32_t nobody[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(nobody);
    shooter = m.Add(1, Vec3(0, 0, 0));
    shooter->kind = PlayerLocal;
    shooter->magazine = 10;
    RosterSetNetSlot(0, 0, "shooter", 0, 0);
  }
  ~PelletFlight() override {
    for (int k = 0; k < 2; ++k) {
      for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
      // The whole splat is reset, not just its time: a test may have left a pointer to a node on
      // its own stack here.
      for (int i = 0; i < kSplatsPerPool; ++i) SplatPool(k)[i] = Splat{};
    }
    for (int i = 0; i < 8; ++i) RosterClearSlot(i);
    host::RemoveManualClock();
  }
  // Teams count from 1 but the roster call takes them from 0, so team 2 is passed as 1.
  Player* Victim(int team, float x) {
    Player* v = m.Add(team, Vec3(x, 0, 0));
    v->kind = PlayerBot;
    RosterSetNetSlot(v->slot, team - 1, "victim", 0, 0);
    return v;
  }
  // Fires and flies frames of 20 ms with the players as extra entries.
  Bullet* FireAndFly(int frames) {
    EXPECT_EQ(Player::Fire(shooter->shooter), 1);
    Bullet* b = &PelletPool(0)[0];
    // A freed pellet has startTime 0 and ends the loop early. The pool entry outlives the flight,
    // so the caller can still read it.
    for (int f = 0; f < frames && b->startTime != 0; ++f) {
      host::AdvanceManualClock(20);
      // The meshes are registered for one update only, so the collision list keeps no pointer into
      // the match after the call.
      for (int i = 0; i < m.game.numPlayers; ++i) SetCollisionExtra(i, m.slots[i]->mesh);
      UpdateBullet(b);
      for (int i = 0; i < m.game.numPlayers; ++i) ClearCollisionExtra(i);
    }
    return b;
  }
  BareMatch m;
  Player* shooter = nullptr;
};

TEST_F(PelletFlight, AHitInFreeForAllCountsForBothAndKills) {
  m.game.mode = ModeFreeForAll;
  Player* v = Victim(2, -100.0f);
  Bullet* b = FireAndFly(5);
  EXPECT_EQ(b->startTime, 0u);
  EXPECT_EQ(SlotHits(0), 1);
  EXPECT_EQ(SlotHitsTaken(v->slot), 1);
  // 7 is the state KillPlayer gives a bot.
  EXPECT_EQ(v->brainState, 7);
}

TEST_F(PelletFlight, ProtectedOrDeadVictimsSwallowThePelletWithoutScore) {
  m.game.mode = ModeFreeForAll;
  Player* v = Victim(2, -100.0f);
  // The first pass has a protected living victim, the second a dead unprotected one. One victim
  // serves both, as neither pass may change its counts.
  for (int which = 0; which < 2; ++which) {
    v->protectionActive = which == 0;
    v->dead = which == 1;
    Bullet* b = FireAndFly(5);
    EXPECT_EQ(b->startTime, 0u);
    EXPECT_EQ(SlotHits(0), 0);
    EXPECT_EQ(SlotHitsTaken(v->slot), 0);
    EXPECT_EQ(v->brainState, 0);
  }
}

TEST_F(PelletFlight, PassesThroughItsShooter) {
  m.game.mode = ModeFreeForAll;
  // The shooter's own mesh moved into the path: the pellet flies on.
  shooter->mesh->position = Vec3(-60, 0, 0);
  m.Update();
  // The pellet starts at x = -5 and gains about 39.6 units a frame, so three frames bring it to
  // about -123.8, well past the mesh at -60.
  Bullet* b = FireAndFly(3);
  EXPECT_NE(b->startTime, 0u);
  EXPECT_LT(b->position.x, -100.0f);
}

TEST_F(PelletFlight, ATeamMateHitOnlyAddsTheTickerText) {
  m.game.mode = ModeCaptureTheFlag;
  Player* mate = Victim(1, -100.0f);
  Bullet* b = FireAndFly(5);
  EXPECT_EQ(b->startTime, 0u);
  EXPECT_EQ(SlotHits(0), 0);
  EXPECT_EQ(SlotHitsTaken(mate->slot), 0);
  EXPECT_EQ(mate->brainState, 0);
  const std::string line = GetTicker().lines[kTickerLines - 1];
  EXPECT_NE(line.find(W1251F("Игрок shooter попал в члена своего клана")), std::string::npos) << line;
}

TEST_F(PelletFlight, TheLevelGetsASplatOneUnitOffItsSurface) {
  m.game.mode = ModeFreeForAll;
  m.AddLevelBox(Vec3(-150, 0, 0), Vec3(10, 100, 100));  // its +x side at x = -140
  MeshNode object;
  SplatPool(0)[0].object = &object;
  Bullet* b = FireAndFly(6);
  EXPECT_EQ(b->startTime, 0u);
  Splat& s = SplatPool(0)[0];
  // Four frames of 20 ms after 100000 give 100080. After three frames the pellet is near -123.8,
  // short of the wall at -140; the fourth would take it to about -163.
  EXPECT_EQ(s.time, 100000u + 20u * 4);  // the fourth frame reaches the wall
  EXPECT_EQ(object.parent, &m.scene);
  EXPECT_NEAR(object.position.x, -139.0f, 1e-3f);
  EXPECT_EQ(SlotHits(0), 0);
  // The node is a local and hangs in the match's scene, so it leaves the scene before it is
  // destroyed.
  object.Detach();
}

TEST_F(PelletFlight, APelletThatHitsNothingIsFreedTenSecondsAfterTheShot) {
  m.game.mode = ModeFreeForAll;
  ASSERT_EQ(Player::Fire(shooter->shooter), 1);
  Bullet* b = &PelletPool(0)[0];
  host::AdvanceManualClock(10000);
  FlyPellets(&m.game);
  EXPECT_NE(b->startTime, 0u);  // exactly 10000 ms: still flying
  host::AdvanceManualClock(1);
  FlyPellets(&m.game);
  EXPECT_EQ(b->startTime, 0u);
  // The players' extra collision entries are cleared again.
  EXPECT_EQ(GetCollisionList().nodes[GetCollisionList().count], nullptr);
}

}  // namespace
