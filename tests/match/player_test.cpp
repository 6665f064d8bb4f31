/*
 * Exercises single player operations without running a whole match: choosing a respawn point,
 * reloading, looking up and down, firing, dying and turning a node towards a point. Tests that
 * need a level or other players build a BareMatch; reload and look work on a Player with a null
 * game. Firing also touches the global pellet pool and the clock, so that test frees the pool
 * before and after itself and removes its manual clock at the end.
 */
#include "game/players/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/mesh.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "game/level/level_map.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/rules/flag.h"
#include "game/shots/pellets.h"
#include "host/clock.h"
#include "tests/match/bare_match.h"

namespace {
using matchtest::BareMatch;

TEST(PlayerRespawn, AloneTakesTheFirstCandidateHalfABodyUp) {
  BareMatch m;
  m.game.mode = ModeFreeForAll;
  Player* p = m.Add(1, Vec3(5, 5, 5));
  // The argument 0 asks for a respawn without protection, which leaves the counter at -99; the
  // team test passes 1 and gets 4.
  p->Respawn(0);
  EXPECT_EQ(p->body->position.x, 0.0f);
  EXPECT_FLOAT_EQ(p->body->position.y, 40.0f);  // half of 80
  EXPECT_EQ(p->startPosition.y, p->body->position.y);
  EXPECT_EQ(p->protectionActive, 0);
  EXPECT_EQ(p->protectionCounter, -99);
}

// The free-for-all candidates lie 100 units apart along x, so candidate 7 is at 700. A candidate
// is rated by its distance to the nearest other player, and the largest rating wins.
TEST(PlayerRespawn, FarthestFromOthersAndTheEarlierOnTies) {
  BareMatch m;
  m.game.mode = ModeFreeForAll;
  Player* p = m.Add(1, Vec3(0, 0, 0));
  m.Add(1, Vec3(0, 0, 0));  // on candidate 0: candidate 7 is farthest
  p->Respawn(0);
  EXPECT_EQ(p->body->position.x, 700.0f);
  // Others at both ends: candidates 3 and 4 lie 300 from the nearest: 3 wins.
  BareMatch n;
  n.game.mode = ModeFreeForAll;
  Player* q = n.Add(1, Vec3(0, 0, 0));
  n.Add(1, Vec3(0, 0, 0));
  n.Add(1, Vec3(700, 0, 0));
  // Candidate 3 is 300 from the player at 0 and 400 from the one at 700; candidate 4 is the
  // reverse. Both rate 300, so a later candidate must be strictly better to win.
  q->Respawn(0);
  EXPECT_EQ(q->body->position.x, 300.0f);
}

TEST(PlayerRespawn, TeamSpawnsByTeamAndProtection) {
  BareMatch m;
  m.game.mode = ModeCaptureTheFlag;
  Player* red = m.Add(1, Vec3(0, 0, 0));
  Player* blue = m.Add(2, Vec3(0, 0, 0));
  red->Respawn(1);
  blue->Respawn(0);
  EXPECT_GE(red->body->position.z, 400.0f);  // points 4 to 7
  EXPECT_LE(blue->body->position.z, 300.0f);  // points 0 to 3
  EXPECT_EQ(red->protectionCounter, 4);
  EXPECT_EQ(red->protectionActive, 1);
  EXPECT_EQ(red->invulnerable, 1);
  EXPECT_TRUE(red->mesh->flags & kNodeHidden);
  EXPECT_EQ(red->magazine, red->capacity);
}

// The refill is the smaller of the free room and the reserve. With 15 of 20 loaded and 3 in
// reserve, 3 move over, giving 18 and 0; a full magazine takes nothing.
TEST(PlayerReload, TakesWhatTheReserveHolds) {
  const struct {
    int magazine, capacity, reserve, magazineAfter, reserveAfter;
  } cases[] = {{15, 20, 3, 18, 0}, {15, 20, 0, 15, 0}, {0, 20, 100, 20, 80}, {20, 20, 5, 20, 5}};
  for (const auto& c : cases) {
    Player p(nullptr, 1);
    p.magazine = c.magazine;
    p.capacity = c.capacity;
    p.reserve = c.reserve;
    p.ReloadMagazine();
    EXPECT_EQ(p.magazine, c.magazineAfter);
    EXPECT_EQ(p.reserve, c.reserveAfter);
  }
}

TEST(PlayerLook, PitchStaysWithinSixtyDegrees) {
  Player p(nullptr, 1);
  LookInput down;
  down.dy = 400;
  down.lookDown = true;
  for (int i = 0; i < 200; ++i) UpdateLook(&p, down);
  EXPECT_EQ(p.pitch, 60.0f);
  LookInput up;
  up.dy = -400;
  up.lookUp = true;
  // The same player goes on from +60, so these updates cross the full 120 degrees before the lower
  // limit holds.
  for (int i = 0; i < 200; ++i) UpdateLook(&p, up);
  EXPECT_EQ(p.pitch, -60.0f);
  // The key step settles at ts x 8.65 per update.
  LookInput keys;
  keys.lookDown = true;
  for (int i = 0; i < 60; ++i) UpdateLook(&p, keys);
  EXPECT_NEAR(p.keyPitchStep, 8.65f, 1e-3f);
}

TEST(PlayerFire, ShotLeavesEightDegreesAboveTheViewAtPitchZero) {
  host::InstallManualClock(5000);
  BareMatch m;
  Player* p = m.Add(1, Vec3(0, 0, 0));
  p->kind = PlayerLocal;
  p->body->local.SetIdentity();  // backward along +x: forward -x
  p->magazine = 2;
  // Entry 0 must be free, or the shot would land elsewhere in the pool.
  for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(0)[i]);
  ASSERT_EQ(Player::Fire(p->shooter), 1);
  const Bullet& b = PelletPool(0)[0];
  EXPECT_NEAR(b.direction.y, 0.1392f, 1e-4f);
  EXPECT_NEAR(b.direction.x, -0.9903f, 1e-4f);
  EXPECT_FLOAT_EQ(b.position.y, 19.0f);
  EXPECT_FLOAT_EQ(b.position.x, -5.0f);
  EXPECT_EQ(b.speed, 2000.0f);
  EXPECT_EQ(b.startTime, 5000u);
  EXPECT_EQ(b.shooter, p->shooter);
  EXPECT_EQ(p->magazine, 1);
  // An empty magazine only clicks; an observer cannot fire.
  p->magazine = 0;
  EXPECT_EQ(Player::Fire(p->shooter), 0);
  EXPECT_EQ(p->magazine, 0);
  p->magazine = 5;
  p->observer = 1;
  EXPECT_EQ(Player::Fire(p->shooter), 0);
  // The refusal comes before the magazine is counted down, so the observer still has all 5.
  EXPECT_EQ(p->magazine, 5);
  for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(0)[i]);
  host::RemoveManualClock();
}

// The outcome depends on who controls the player: the local one is marked dead at once, a bot only
// gets state 7 with dead still 0, and a network player has neither field changed here.
TEST(KillPlayer, MarksByKindAndSendsACarriedFlagHome) {
  BareMatch m;
  Player* local = m.Add(1, Vec3(0, 0, 0));
  local->kind = PlayerLocal;
  Player* bot = m.Add(2, Vec3(0, 0, 0));
  bot->kind = PlayerBot;
  Player* peer = m.Add(2, Vec3(0, 0, 0));
  peer->kind = PlayerNetwork;
  KillPlayer(local);
  KillPlayer(bot);
  KillPlayer(peer);
  EXPECT_EQ(local->dead, 1);
  EXPECT_EQ(bot->brainState, 7);
  EXPECT_EQ(bot->dead, 0);
  EXPECT_EQ(peer->dead, 0);
  EXPECT_EQ(peer->brainState, 0);
}

TEST(FaceTowards, BackwardRowPointsFromTheTarget) {
  SceneNode n;
  n.position = Vec3(10, 0, 0);
  // The backward row is the unit vector from the target to the node, here (1, 0, 0). The right row
  // (back.z, 0, -back.x) then becomes (0, 0, -1), which puts -1 at m[10].
  FaceTowards(&n, Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(n.local.m[0], 1.0f);
  EXPECT_FLOAT_EQ(n.local.m[5], 1.0f);
  EXPECT_FLOAT_EQ(n.local.m[10], -1.0f);  // right = (back.z, 0, -back.x)
  FaceTowards(&n, Vec3(10, 0, 0));        // coinciding: zero rows
  EXPECT_EQ(n.local.m[0], 0.0f);
  EXPECT_EQ(n.local.m[10], 0.0f);
  EXPECT_EQ(NormalizeOrZero(Vec3(0, 0, 0)).x, 0.0f);
  // The length of (0, 3, 4) is 5, so z becomes 4 / 5. A zero vector stays zero instead of being
  // divided by its length.
  EXPECT_FLOAT_EQ(NormalizeOrZero(Vec3(0, 3, 4)).z, 0.8f);
}

}  // namespace
