// The match object through its life on the data set: start, first frame,
// main loop frames on the recording device, teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "game/hud/name_tags.h"
#include "game/level/level_map.h"
#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/game_frame.h"
#include "game/match/game_mode.h"
#include "game/match/main_loop.h"
#include "game/players/player.h"
#include "game/records/settings.h"
#include "game/rules/flag.h"
#include "game/shots/pellets.h"
#include "host/clock.h"
#include "host/text1251.h"
#include "menulib/effects/sky_box.h"
#include "platform/keyboard.h"
#include "tests/match/match_data.h"
#include "tests/support/recording_device.h"

namespace {

constexpr int kScanEscape = 0x01;
constexpr int kScanF1 = 0x3B;
constexpr int kScanF3 = 0x3D;

// A match made as the launch makes it, on the recording device.
struct LaunchedMatch {
  explicit LaunchedMatch(int arena, int level, int mode = ModeFreeForAll, int ammo = 30) {
    // The clock is replaced before the Game is made, so its start times already come from
    // hand-driven time.
    host::InstallManualClock(50000);
    SetSelectedArena(arena);
    game = std::make_unique<Game>(nullptr);
    game->display->width = 640;
    game->display->height = 480;
    // The game only borrows the device and the keyboard. Both are members declared before it, so
    // they outlive it.
    game->display->device = &device;
    game->input->keyboard = &keyboard;
    game->timeLimit = 20;
    game->scoreLimit = 3;
    InitStartGame(game.get());
    StartMatch(game.get(), level, 0, 1, 0, mode, ammo);
  }
  ~LaunchedMatch() {
    // The game goes first, while the clock, the keyboard and the arena choice it ran with are
    // still in place. The last two steps then undo global state for the next test.
    game.reset();
    keyboard.keyDown[kScanEscape] = 0;
    SetSelectedArena(0);
    host::RemoveManualClock();
  }
  // One pass of the main loop: Escape held ends it after its frame.
  void LoopOnce() {
    keyboard.keyDown[kScanEscape] = 1;
    MainLoop(game.get());
    keyboard.keyDown[kScanEscape] = 0;
    // Each pass adds 20 ms, so 50 passes make one second of match time. The frame counts in the
    // tests below rest on this.
    host::AdvanceManualClock(20);
  }
  // The whole call text must match, arguments included, so "Clear(14)" does not answer for
  // "Clear(15)".
  bool Called(const std::string& text) const {
    const auto texts = device.Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  // Declared first, so the match directory is ready before the constructor body loads anything and
  // is removed last.
  matchtest::MatchDir dir;
  RecordingDevice device;
  Keyboard keyboard;
  std::unique_ptr<Game> game;
};

TEST(MatchStart, ArenaTwoHasNoSkyAFarOfFourteenHundredAndClearsEverything) {
  LaunchedMatch m(2, 4);
  ASSERT_TRUE(m.dir.ok());
  ASSERT_EQ(m.game->loaded, 1);
  EXPECT_EQ(m.game->camera->farZ, 1400.0f);
  EXPECT_EQ(CurrentSky(), nullptr);
  m.LoopOnce();
  EXPECT_TRUE(m.Called("Clear(15)"));
  EXPECT_EQ(m.device.Count("FramePhase"), std::count_if(m.device.calls.begin(), m.device.calls.end(),
                                                       [](const DeviceCall& c) { return c.op == "FramePhase"; }));
}

TEST(MatchStart, OtherArenasMakeTheirSkyAndClearOnlyDepth) {
  LaunchedMatch m(1, 2);
  ASSERT_EQ(m.game->loaded, 1);
  EXPECT_EQ(m.game->camera->farZ, 1000.0f);
  EXPECT_NE(CurrentSky(), nullptr);
  m.LoopOnce();
  // The two arenas must differ here: 15 where no sky is made, 14 where one is.
  EXPECT_FALSE(m.Called("Clear(15)"));
  EXPECT_TRUE(m.Called("Clear(14)"));
  const DeviceCall* first = nullptr;
  for (const DeviceCall& c : m.device.calls)
    if (c.op == "FramePhase") {
      first = &c;
      break;
    }
  ASSERT_NE(first, nullptr);
  // A frame opens with phase 0 and closes with phase 2. The loop above finds the opening one.
  EXPECT_EQ(first->args[0], 0);
  EXPECT_EQ(m.device.Last("FramePhase")->args[0], 2);
}

TEST(MatchStart, TheFirstFrameSetsUpTheLocalPlayer) {
  LaunchedMatch m(0, 1, ModeCaptureTheFlag, 30);
  ASSERT_EQ(m.game->loaded, 1);
  // StartMatch leaves the players' set-up to the first frame, which clears this mark. Before that
  // pass the players must not be read.
  EXPECT_EQ(m.game->restartPending, 1);
  m.LoopOnce();
  EXPECT_EQ(m.game->restartPending, 0);
  ASSERT_GE(m.game->numPlayers, 1);
  Player* local = m.game->players[0];
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->kind, PlayerLocal);
  EXPECT_EQ(local->team, 1);
  EXPECT_EQ(local->capacity, 30);
  EXPECT_EQ(local->magazine, 30);
  // The set-up's reserve of 400 - 30 is refilled to one magazine by the
  // first placement's reset.
  EXPECT_EQ(local->reserve, 30);
  EXPECT_EQ(local->fireInterval, 200);
  EXPECT_EQ(local->protectionCounter, 4);
  EXPECT_STREQ(local->mesh->name.Get(), "PlayerMesh");
  EXPECT_EQ(local->nameTag->parent, nullptr);  // its own tag is never seen
  // Red flag on base 1, blue on base 0, both in the level scene.
  EXPECT_STREQ(m.game->redFlag->mesh->name.Get(), "redflag");
  EXPECT_EQ(m.game->redFlag->mesh->position.x, m.game->map->flagBases[1].x);
  EXPECT_EQ(m.game->blueFlag->mesh->parent, static_cast<SceneNode*>(m.game->map->scene));
  // The local player is placed half a body up from a red team spawn.
  const Vec3 at = local->body->position;
  bool onSpawn = false;
  // Red spawns are entries 4 to 7 of the shared table.
  for (int i = 4; i < 8; ++i) {
    const Vec3 s = m.game->map->teamSpawns[i];
    // x and z are copied from the spawn, so exact comparison works. The height is raised, so it is
    // only required to be greater.
    onSpawn = onSpawn || (at.x == s.x && at.z == s.z && at.y > s.y);
  }
  EXPECT_TRUE(onSpawn);
}

TEST(MatchStart, ViewKeysShowTheBodyAndGoBackToFirstPerson) {
  LaunchedMatch m(0, 1);
  m.LoopOnce();
  Player* local = m.game->players[0];
  // The key is held for exactly one pass and then released, so the view has to stay changed
  // without it.
  m.keyboard.keyDown[kScanF3] = 1;
  m.LoopOnce();
  m.keyboard.keyDown[kScanF3] = 0;
  EXPECT_EQ(m.game->view, 1);
  EXPECT_EQ(local->nameTag->parent, local->body);
  m.keyboard.keyDown[kScanF1] = 1;
  m.LoopOnce();
  m.keyboard.keyDown[kScanF1] = 0;
  EXPECT_EQ(m.game->view, 0);
  EXPECT_EQ(local->nameTag->parent, nullptr);
}

TEST(MatchStart, WithoutItsLevelRecordTheMatchOnlyDrawsTheCentreLines) {
  LaunchedMatch m(0, 99);
  EXPECT_EQ(m.game->loaded, 0);
  // Two passes, so that a missing level is shown to be harmless beyond the first frame, where
  // players would normally be set up.
  m.LoopOnce();
  m.LoopOnce();
  EXPECT_EQ(m.game->numPlayers, 0);
  EXPECT_EQ(m.device.Count("DrawMesh"), 0);
}

TEST(MatchStart, SplatsStartFreeInEveryMatch) {
  {
    LaunchedMatch m(0, 1);
    // The pools are global and outlive a match. This mark would still be there in the next match
    // if its start did not free the slots.
    SplatPool(0)[3].time = 12345;
  }
  LaunchedMatch next(0, 1);
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < kSplatsPerPool; ++i) EXPECT_EQ(SplatPool(k)[i].time, 0u);
}

TEST(MatchFrame, TheLocalProtectionCountsDownOnTheSecondCentreLine) {
  LaunchedMatch m(0, 1);
  m.LoopOnce();
  Player* local = m.game->players[0];
  std::string seen;
  // The limit of 600 passes is 12 seconds, so protection that never ends fails the checks below
  // instead of hanging the test.
  for (int frame = 0; frame < 600 && local->protectionActive; ++frame) {
    m.LoopOnce();
    const std::string line = CentreLine(2);
    // A digit stays up for many frames and is added only when it changes, so a long run of 3s, 2s
    // and 1s becomes "321". The counter's first value, 4, is not expected on the line.
    if (!line.empty() && (seen.empty() || seen.back() != line[0])) seen += line;
  }
  EXPECT_EQ(seen, "321");
  EXPECT_EQ(local->invulnerable, 0);
  EXPECT_EQ(local->protectionActive, 0);
  // Protection must not leave the mesh hidden, whatever state its last frame was in.
  EXPECT_EQ(local->mesh->flags & kNodeHidden, 0u);
}

TEST(MatchFrame, AKilledLocalPlayerIsRespawnedWithTheKilledLine) {
  LaunchedMatch m(0, 1, ModeFreeForAll);
  m.LoopOnce();
  Player* local = m.game->players[0];
  // Death is set directly on the field, and the next pass of the main loop has to notice it.
  local->dead = 1;
  m.LoopOnce();
  EXPECT_EQ(local->dead, 0);
  EXPECT_EQ(local->protectionCounter, 4);
  EXPECT_STREQ(CentreLine(1), W1251F("УБИТ!"));
  EXPECT_EQ(CentreCountdown(), 4);
}

TEST(MatchFrame, InTimedDefenceTheKilledLocalPlayerBecomesAnObserver) {
  LaunchedMatch m(0, 1, ModeTimedDefence);
  m.LoopOnce();
  Player* local = m.game->players[0];
  local->dead = 1;
  m.LoopOnce();
  EXPECT_EQ(local->observer, 1);
  EXPECT_STREQ(CentreLine(1), W1251F("УБИТ!"));
  // Once the countdown has run out the line says so.
  for (int frame = 0; frame < 400; ++frame) m.LoopOnce();
  // 400 passes are 8 seconds, longer than the countdown of the killed line, so the observer text
  // has replaced it.
  EXPECT_STREQ(CentreLine(1), W1251F("НАБЛЮДАТЕЛЬ"));
}

TEST(MatchFrame, LevelThenGunPassThenHudThenTexts) {
  LaunchedMatch m(0, 1);
  m.LoopOnce();
  // Drops the calls of the first frame, which also sets up the players, so that an ordinary frame
  // is measured.
  m.device.ClearCalls();
  m.LoopOnce();
  // The frame's calls reduced to the ones that show its order.
  std::string order;
  // Runs of meshes and of quads shrink to one letter, so the order does not depend on how many are
  // drawn. Calls that match no letter are skipped.
  for (const DeviceCall& c : m.device.calls) {
    const std::string t = c.Text();
    if (t == "FramePhase(0)") order += 'B';
    else if (t == "FramePhase(1)") order += 'F';
    else if (t == "FramePhase(2)") order += 'E';
    else if (t == "Clear(14)") order += 'C';
    else if (t == "SetRenderState(2, 0)") order += '<';
    else if (t == "SetRenderState(2, 1)") order += '>';
    else if (c.op == "DrawMesh" && (order.empty() || order.back() != 'M')) order += 'M';
    else if (c.op == "DrawQuad" && (order.empty() || order.back() != 'Q')) order += 'Q';
  }
  // Begin and clear; the level's meshes; the gun between two depth clears;
  // the crosshair in 2D; the HUD sprites and a flush; the texts; the end.
  EXPECT_EQ(order.rfind("BC", 0), 0u) << order;
  // Read as level, flush, depth clear, gun, flush, depth clear, the two state changes, then quads
  // and a flush.
  const std::size_t gun = order.find("MFCMFC<>QF");
  ASSERT_NE(gun, std::string::npos) << order;
  // The pattern is ten letters long, so the search starts behind it and finds the texts, not the
  // HUD's own quads.
  EXPECT_NE(order.find('Q', gun + 10), std::string::npos) << order;
  EXPECT_EQ(order.back(), 'E') << order;
}

}  // namespace
