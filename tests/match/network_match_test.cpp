// Network matches launched on the data set as the launch makes them, on the
// recording device, with scripted peers on a loopback session.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "game/level/level_map.h"
#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/main_loop.h"
#include "game/net/network_play.h"
#include "game/players/player.h"
#include "game/records/settings.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/clock.h"
#include "host/text1251.h"
#include "platform/keyboard.h"
#include "tests/match/match_data.h"
#include "tests/match/scripted_peer.h"
#include "tests/support/recording_device.h"

namespace {
using matchtest::Message;
using matchtest::ScriptedPeer;

constexpr int kScanEscape = 0x01;
constexpr int kScanF5 = 0x3F;

// A whole game started over a loopback session, with one scripted peer as the other computer. With
// hostHere false the peer is the host. Time moves only when a test or LoopOnce advances the manual
// clock.
struct NetworkMatch {
  explicit NetworkMatch(bool hostHere) {
    host::InstallManualClock(50000);
    SetSelectedArena(0);
    self.name = selfName;
    matchtest::OpenLoopbackSession(hostHere, transport, self, peer);
    game = std::make_unique<Game>(nullptr);
    // The devices, limits and network fields are filled in before InitStartGame and StartMatch,
    // which launch the match from this game object.
    game->display->width = 640;
    game->display->height = 480;
    game->display->device = &device;
    game->input->keyboard = &keyboard;
    game->timeLimit = 20;
    game->scoreLimit = 12;
    game->isNetwork = 1;
    game->isHost = hostHere ? 1 : 0;
    game->net = &transport;
    game->selfId = self.id;
    InitStartGame(game.get());
    StartMatch(game.get(), 1, 0, 1, 0, ModeFreeForAll, 120);
  }
  ~NetworkMatch() {
    // The game goes first, while the transport, device and keyboard it points at still exist and
    // the manual clock is still installed.
    game.reset();
    keyboard.keyDown[kScanEscape] = 0;
    keyboard.keyDown[kScanF5] = 0;
    // The roster is reached through free functions and outlives the game, so its slots are emptied
    // for the next test.
    for (int s = 0; s < 8; ++s) RosterClearSlot(s);
    host::RemoveManualClock();
  }
  // One pass of the main loop: Escape held ends it after its frame.
  void LoopOnce() {
    keyboard.keyDown[kScanEscape] = 1;
    MainLoop(game.get());
    keyboard.keyDown[kScanEscape] = 0;
    host::AdvanceManualClock(20);
  }

  // Declared first, so the process is in the linked data directory before the game loads, and
  // leaves it after the other members are gone. The network likewise precedes the transport and
  // peer made from it.
  matchtest::MatchDir dir;
  LoopbackNetwork lan;
  NetTransport transport{lan.MakeLink()};
  ScriptedPeer peer{lan};
  char selfName[256] = "HOSTPC";
  NetPlayerInfo self;
  RecordingDevice device;
  Keyboard keyboard;
  std::unique_ptr<Game> game;
};

}  // namespace

TEST(NetworkHostMatch, PeersInformationBuildsItsPlayerAndItsRequestsAreAnswered) {
  NetworkMatch m(true);
  ASSERT_TRUE(m.dir.ok());
  ASSERT_EQ(m.game->loaded, 1);
  m.LoopOnce();
  std::vector<Message> sent = m.peer.Drain();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].Type(), kNetMsgPlayerInfo);
  // Byte 288 of the information message is the host flag.
  EXPECT_EQ(sent[0].bytes[288], 1);
  EXPECT_EQ(sent[1].Type(), kNetMsgInfoRequest);

  m.peer.SendInfo("ALPHA", 0, 0);
  m.LoopOnce();
  ASSERT_EQ(m.game->numPlayers, 2);
  Player* p = m.game->players[1];
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->mesh, nullptr);
  EXPECT_STREQ(p->mesh->name.Get(), "NetPlayer1");
  EXPECT_EQ(p->body->parent, static_cast<SceneNode*>(m.game->map->scene));
  EXPECT_STREQ(SlotName(1), "ALPHA");
  EXPECT_EQ(p->kind, PlayerNetwork);

  // The spawn point farthest from every player, the first on ties.
  int best = 0;
  // Each point counts with its nearest player, and the largest such distance wins: distances 100
  // and 400 count as 100 and lose to 250 and 300, which count as 250. The strict comparison below
  // keeps the first of equal points. This is worked out before the request, from the positions the
  // host will use.
  float bestDistance = 0.0f;
  for (int c = 0; c < 8; ++c) {
    float nearest = 999999.0f;
    for (int i = 0; i < m.game->numPlayers; ++i)
      nearest = std::min(nearest, Length(m.game->map->ffaSpawns[c] - m.game->players[i]->body->position));
    if (nearest > bestDistance) {
      bestDistance = nearest;
      best = c;
    }
  }
  m.peer.SendHeader(kNetMsgSpawnRequest);
  m.peer.SendHeader(kNetMsgSettingsRequest);
  m.LoopOnce();
  sent = m.peer.Drain();
  // The queue was last drained before ALPHA's information arrived, so a count of two also shows
  // that admitting it sent nothing.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Type(), kNetMsgSpawnReply);
  // An 8-byte header and three 4-byte floats make 20 bytes, so the coordinates start at offset 8.
  ASSERT_EQ(sent[0].bytes.size(), 20u);
  const Vec3 want = m.game->map->ffaSpawns[best];
  EXPECT_EQ(sent[0].Float(8), want.x);
  EXPECT_EQ(sent[0].Float(12), want.y);
  EXPECT_EQ(sent[0].Float(16), want.z);
  // The same 8-byte header, followed by four 4-byte words.
  ASSERT_EQ(sent[1].bytes.size(), 24u);
  EXPECT_EQ(sent[1].Word(8), std::uint32_t(m.game->level));
  EXPECT_EQ(sent[1].Word(12), 12u);
  EXPECT_EQ(sent[1].Word(16), 3u);

  // Its fire message fires its player; its player-out adds a hit taken.
  const int magazine = p->magazine;
  m.peer.SendHeader(kNetMsgFire);
  m.peer.SendHeader(kNetMsgPlayerOut);
  m.LoopOnce();
  EXPECT_EQ(p->magazine, magazine - 1);
  EXPECT_EQ(SlotHitsTaken(1), 1);
}

TEST(NetworkClientMatch, WaitsForTheServerThenTakesItsHitsAndRespawnKey) {
  NetworkMatch m(false);
  ASSERT_TRUE(m.dir.ok());
  ASSERT_EQ(m.game->loaded, 1);
  m.LoopOnce();
  EXPECT_EQ(m.game->waitingForServer, 1);
  EXPECT_STREQ(CentreLine(1), W1251F("ОЖИДАНИЕ СЕРВЕРА"));
  std::vector<Message> sent = m.peer.Drain();
  // The opening messages have been queued since the match started: information, information
  // request, spawn request.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].Type(), kNetMsgSpawnRequest);
  m.peer.SendInfo("SERVER", 0, 0, true);
  m.peer.Send(NetMsgSpawnReply{{m.peer.own.id, kNetMsgSpawnReply}, m.game->map->ffaSpawns[5]});
  m.LoopOnce();
  EXPECT_EQ(m.game->waitingForServer, 0);
  ASSERT_EQ(m.game->numPlayers, 2);
  Player* local = m.game->players[0];
  EXPECT_EQ(local->body->position.x, m.game->map->ffaSpawns[5].x);
  // The waiting flag fell in the pass that took the reply; the centre line is checked after one
  // more pass.
  m.LoopOnce();
  EXPECT_STRNE(CentreLine(1), W1251F("ОЖИДАНИЕ СЕРВЕРА"));

  // The host's hit naming this computer's player.
  m.peer.Send(NetMsgHit{{m.peer.own.id, kNetMsgHit}, m.self.id, m.peer.own.id, m.game->map->ffaSpawns[2]});
  m.LoopOnce();
  EXPECT_EQ(SlotHitsTaken(0), 1);
  EXPECT_EQ(SlotHits(1), 1);
  EXPECT_STREQ(CentreLine(1), W1251F("УБИТ!"));

  // F5: a hit taken, a spawn request and the player-out message.
  m.peer.Drain();
  m.keyboard.keyDown[kScanF5] = 1;
  m.LoopOnce();
  m.keyboard.keyDown[kScanF5] = 0;
  // One from the host's hit and one from the key.
  EXPECT_EQ(SlotHitsTaken(0), 2);
  sent = m.peer.Drain();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Type(), kNetMsgSpawnRequest);
  EXPECT_EQ(sent[1].Type(), kNetMsgPlayerOut);
  EXPECT_EQ(m.game->waitingForServer, 1);

  // The host falls silent: the match ends.
  host::AdvanceManualClock(60000);
  // With Escape up, it is the host's silence that has to end the loop. Its last message was taken
  // two passes ago, so the silence is 60000 + 2 * 20 = 60040 ms, past the 60-second limit.
  m.keyboard.keyDown[kScanEscape] = 0;
  MainLoop(m.game.get());  // returns on its own once the host is lost
  EXPECT_TRUE(NetHostLost());
}
