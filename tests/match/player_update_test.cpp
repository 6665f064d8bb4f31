/*
 * Runs the local player's Update frame by frame with faked mouse and keyboard input and checks
 * firing, the respawn key, falling and walls. Input reaches the player through the shared mouse
 * and keyboard states, which the tests write directly and the fixture releases afterwards. Time
 * passes only through Frames, apart from the wall test, which calls MoveLocal on its own.
 */
#include <gtest/gtest.h>

#include "engine/scene/mesh_node.h"
#include "game/match/game_mode.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/clock.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "tests/match/bare_match.h"

namespace {
using matchtest::BareMatch;

constexpr int kScanF5 = 0x3F;

// The local player of a bare match, updated every 20 ms of the manual clock.
struct LocalUpdate : ::testing::Test {
  LocalUpdate() {
    host::InstallManualClock(100000);
    const std::int32_t nobody[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(nobody);
    RosterSetNetSlot(0, 0, "me", 0, 0);
    m.game.mode = ModeFreeForAll;
    local = m.Add(1, Vec3(0, 0, 0));
    local->kind = PlayerLocal;
    local->fireInterval = kLocalFireInterval;
    local->magazine = local->capacity = 100;
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
  }
  ~LocalUpdate() override {
    // The input states outlive the fixture; a button left down would fire in the next test.
    SharedMouseState().buttons = 0;
    SharedKeyboardState().keyDown[kScanF5] = 0;
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
    RosterClearSlot(0);
    host::RemoveManualClock();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the update, so even the first update sees 20 ms gone by.
      host::AdvanceManualClock(20);
      local->Update();
    }
  }
  BareMatch m;
  Player* local = nullptr;
};

TEST_F(LocalUpdate, HeldFireGivesFiveShotsASecond) {
  SharedMouseState().buttons = kMouseLeft;
  // The counts fit shots on frames 1, 11, 21, 31 and 41, ten frames or 200 ms apart; the sixth
  // comes on frame 51.
  Frames(50);  // one second
  EXPECT_EQ(local->magazine, 95);
  Frames(1);
  EXPECT_EQ(local->magazine, 94);
}

TEST_F(LocalUpdate, NoShotsWhileInvulnerable) {
  SharedMouseState().buttons = kMouseLeft;
  local->invulnerable = 1;
  // Twenty frames would otherwise be long enough for two shots.
  Frames(20);
  EXPECT_EQ(local->magazine, 100);
}

TEST_F(LocalUpdate, TheRespawnKeyActsOncePerPressAndCountsAHitTaken) {
  SharedKeyboardState().keyDown[kScanF5] = 1;
  Frames(10);
  EXPECT_EQ(SlotHitsTaken(0), 1);
  EXPECT_EQ(local->protectionCounter, 4);
  SharedKeyboardState().keyDown[kScanF5] = 0;
  // The release has to be seen by an update before the next press counts as new.
  Frames(2);
  SharedKeyboardState().keyDown[kScanF5] = 1;
  Frames(3);
  EXPECT_EQ(SlotHitsTaken(0), 2);
}

TEST_F(LocalUpdate, WithoutGroundWithinTheProbeThePlayerDoesNotFall) {
  Frames(25);
  EXPECT_EQ(local->body->position.y, 0.0f);
  EXPECT_EQ(local->falling, 1);
  // Ground 20 units below: pushed up to the 22.5 threshold.
  m.AddLevelBox(Vec3(0, -120, 0), Vec3(200, 100, 200));
  // The box top is at -120 + 100 = -20. That is nearer than 22.5, so one update ends the fall and
  // lifts the body.
  Frames(1);
  EXPECT_EQ(local->falling, 0);
  EXPECT_GT(local->body->position.y, 0.0f);
}

TEST_F(LocalUpdate, AMoveThroughAWallStaysAtItsStart) {
  m.AddLevelBox(Vec3(-60, 0, 0), Vec3(2, 100, 100));  // a thin wall ahead
  // MoveLocal runs without Update here, so its start point and velocity are set by hand.
  local->startPosition = local->body->position;
  local->velocity = Vec3(-200, 0, 0);
  local->MoveLocal();
  EXPECT_EQ(local->body->position.x, 0.0f);
  // Without the wall the same move goes through.
  BareMatch open;
  Player* p = open.Add(1, Vec3(0, 0, 0));
  p->kind = PlayerLocal;
  p->startPosition = p->body->position;
  p->velocity = Vec3(-200, 0, 0);
  p->MoveLocal();
  EXPECT_LT(p->body->position.x, -50.0f);
}

}  // namespace
