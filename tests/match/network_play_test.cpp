/*
 * Plays both sides of the network protocol without loading a level: scripted peers queue messages
 * on a loopback session, Poll lets the match handle them, and the tests read the roster, the
 * players and whatever the peers receive back. The host answers requests, decides hits and removes
 * silent peers; a client asks, waits and takes hits and spawn points from the host. Messages stay
 * queued until a peer drains them, so tests that count replies drain first. The roster, network
 * records and pellet pools are shared by the process and are reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/mesh_node.h"
#include "game/level/collision.h"
#include "game/match/centre_lines.h"
#include "game/match/game_mode.h"
#include "game/match/main_loop.h"
#include "game/net/loopback_link.h"
#include "game/net/net_messages.h"
#include "game/net/net_transport.h"
#include "game/net/network_play.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/clock.h"
#include "host/text1251.h"
#include "tests/match/bare_match.h"
#include "tests/match/scripted_peer.h"

namespace {
using matchtest::BareMatch;
using matchtest::Message;
using matchtest::ScriptedPeer;

// A network match on this computer (host or client) with its local player
// in slot 0, on a loopback session with scripted peers.
struct NetMatch : ::testing::Test {
  // Sets up the clock, an empty roster and the session before the match, since the local player
  // needs the id the session gives it. On return a client has already sent its opening messages,
  // before the first Poll.
  void Start(bool hostHere) {
    host::InstallManualClock(100000);
    const std::int32_t nobody[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(nobody);
    self.name = selfName;
    matchtest::OpenLoopbackSession(hostHere, transport, self, other);
    // A fatal assertion inside the helper leaves only the helper, so Start has to stop by itself
    // when the session did not open.
    if (HasFatalFailure()) return;
    m.game.net = &transport;
    m.game.selfId = self.id;
    m.game.isNetwork = 1;
    m.game.isHost = hostHere ? 1 : 0;
    m.game.mode = ModeFreeForAll;
    m.game.scoreLimit = 12;
    m.game.level = 3;
    local = m.Add(1, Vec3(0, 0, 0));
    local->kind = PlayerLocal;
    local->netId = self.id;
    RosterSetNetSlot(0, 0, selfName, 0, 0);
    NetSetUpLocalPlayer(&m.game, local, 1, selfName);
    // Empty pools matter to FlyLocalPellet, which expects the local player's shot in the first
    // entry of its pool.
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
  }
  void TearDown() override {
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < kPelletsPerPool; ++i) FreeBullet(&PelletPool(k)[i]);
    for (int s = 0; s < 8; ++s) RosterClearSlot(s);
    ResetNetRecords();
    host::RemoveManualClock();
  }
  void Poll() { PollNetwork(&m.game); }
  // A peer that joined and told its information, now in the next slot.
  void Admit(ScriptedPeer& p, const char* player, int hitsScored = 0, int hitsTaken = 0) {
    // The slot is given when the information is polled, not when the peer joins, so the order of
    // Admit calls decides the slot numbers.
    p.SendInfo(player, hitsScored, hitsTaken);
    Poll();
  }

  // The network comes before the transports made from it, so it is destroyed after them.
  LoopbackNetwork lan;
  NetTransport transport{lan.MakeLink()};
  ScriptedPeer other{lan};
  char selfName[256] = "HOSTPC";
  NetPlayerInfo self;
  BareMatch m;
  Player* local = nullptr;
};

struct HostMatch : NetMatch {
  void SetUp() override { Start(true); }
};
// Here the peer called other is the session's host, so its hits and spawn replies count; in
// HostMatch it is a joined client.
struct ClientMatch : NetMatch {
  void SetUp() override { Start(false); }
};

}  // namespace

TEST_F(HostMatch, InformationCreatesTheNetworkPlayerOnce) {
  other.SendInfo("ALPHA", 2, 3);
  Poll();
  ASSERT_EQ(m.game.numPlayers, 2);
  Player* p = m.game.players[1];
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, PlayerNetwork);
  EXPECT_EQ(p->netId, other.own.id);
  EXPECT_EQ(p->slot, 1);
  EXPECT_EQ(p->fireInterval, kOtherFireInterval);
  EXPECT_STREQ(SlotName(1), "ALPHA");
  EXPECT_EQ(SlotProfile(1), kProfileNetwork);
  EXPECT_EQ(SlotHits(1), 2);
  EXPECT_EQ(SlotHitsTaken(1), 3);
  // The same sender again: its record changes, no second player.
  other.SendInfo("ALPHA2", 2, 3);
  Poll();
  EXPECT_EQ(m.game.numPlayers, 2);
  EXPECT_STREQ(NetInfoRecord(1)->playerName, "ALPHA2");
}

TEST_F(HostMatch, AnswersSpawnSettingsAndInformationRequests) {
  Admit(other, "ALPHA");
  other.Drain();
  // Both players stand near the first points: the farthest is the last.
  other.SendHeader(kNetMsgSpawnRequest);
  other.SendHeader(kNetMsgSettingsRequest);
  other.SendHeader(kNetMsgInfoRequest);
  Poll();
  std::vector<Message> got = other.Drain();
  // The answers come back in the order the requests were sent.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Type(), kNetMsgSpawnReply);
  EXPECT_EQ(got[0].bytes.size(), 20u);
  EXPECT_EQ(got[0].from, self.id);
  EXPECT_EQ(got[0].Word(0), self.id);
  EXPECT_EQ(got[0].Float(8), 700.0f);
  EXPECT_EQ(got[0].Float(12), 0.0f);
  EXPECT_EQ(got[1].Type(), kNetMsgSettingsReply);
  ASSERT_EQ(got[1].bytes.size(), 24u);
  EXPECT_EQ(got[1].Word(8), 3u);
  EXPECT_EQ(got[1].Word(12), 12u);
  EXPECT_EQ(got[1].Word(16), 3u);
  EXPECT_EQ(got[1].Word(20), 0u);
  EXPECT_EQ(got[2].Type(), kNetMsgPlayerInfo);
  ASSERT_EQ(got[2].bytes.size(), 292u);
  EXPECT_EQ(got[2].bytes[288], 1);  // the host says so
  // The player name is a zero-terminated string at offset 76.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(got[2].bytes.data() + 76)), "HOSTPC");
  m.game.mode = ModeNone;
  EXPECT_EQ(MakeNetSettingsReply(&m.game).mode, -1);
}

TEST_F(HostMatch, FireAndPlayerOutActOnTheSendersPlayer) {
  Admit(other, "ALPHA");
  Player* p = m.game.players[1];
  ASSERT_NE(p, nullptr);
  const int before = p->magazine;
  other.SendHeader(kNetMsgFire);
  other.SendHeader(kNetMsgPlayerOut);
  Poll();
  EXPECT_EQ(p->magazine, before - 1);
  EXPECT_EQ(SlotHitsTaken(1), 1);
  EXPECT_EQ(SlotHitsTaken(0), 0);
}

TEST_F(HostMatch, StateMovesThePlayerAndBadNumbersAreDropped) {
  Admit(other, "ALPHA");
  Player* p = m.game.players[1];
  other.SendState(Vec3(5, 6, 7));
  Poll();
  EXPECT_EQ(p->body->position.x, 5.0f);
  EXPECT_EQ(p->wantedAnim, 3);
  EXPECT_EQ(p->magazine, 7);
  // Copies the last good state, so that only the fields changed below are bad.
  NetMsgPlayerState bad = *NetStateRecord(1);
  bad.header = {other.own.id, kNetMsgPlayerState};
  bad.position.x = std::numeric_limits<float>::quiet_NaN();
  other.Send(bad);
  bad.position.x = 9;
  bad.wantedAnim = 99;  // outside the ranges: reads as 0
  other.Send(bad);
  Poll();
  // An animation out of range does not cost the whole message: the position 9 is still taken.
  EXPECT_EQ(p->body->position.x, 9.0f);
  EXPECT_EQ(p->wantedAnim, 0);
}

TEST_F(HostMatch, ShortOrSpoofedMessagesChangeNothing) {
  ScriptedPeer beta(lan);
  beta.JoinAndCreate("BETA");
  Admit(other, "ALPHA");
  Admit(beta, "BETA");
  ASSERT_EQ(m.game.numPlayers, 3);
  const NetMsgHeader out{other.own.id, kNetMsgPlayerOut};
  // One byte less than the 8-byte header.
  other.SendBytes(&out, 7);                                    // short
  // The header names BETA while the session delivers it from ALPHA; the mismatch drops it, so
  // neither player gets a hit taken.
  other.SendHeader(kNetMsgPlayerOut, beta.own.id);             // names another sender
  // Information under BETA's id, sent by ALPHA: it must not rename slot 2 or change its counts.
  other.Send(MakeNetPlayerInfo(beta.own.id, 1, "FAKE", 9, 9, true));
  NetMsgHit hit{{other.own.id, kNetMsgHit}, beta.own.id, other.own.id, Vec3(1, 2, 3)};
  other.Send(hit);                                             // hits come from hosts only
  Poll();
  EXPECT_EQ(SlotHitsTaken(1), 0);
  EXPECT_EQ(SlotHitsTaken(2), 0);
  EXPECT_EQ(SlotHits(1), 0);
  EXPECT_STREQ(SlotName(2), "BETA");
  EXPECT_EQ(m.game.numPlayers, 3);
}

TEST_F(HostMatch, TenMessagesAFrameTheEleventhWaits) {
  Admit(other, "ALPHA");
  for (int i = 0; i < 11; ++i) other.SendHeader(kNetMsgPlayerOut);
  Poll();
  // One Poll handles ten messages and leaves the rest queued, so the second adds the last one: 10
  // + 1 = 11.
  EXPECT_EQ(SlotHitsTaken(1), 10);
  Poll();
  EXPECT_EQ(SlotHitsTaken(1), 11);
}

TEST_F(HostMatch, SilentPeersAreRemovedAndTheSlotsBehindMoveDown) {
  ScriptedPeer beta(lan), gamma(lan);
  beta.JoinAndCreate("BETA");
  gamma.JoinAndCreate("GAMMA");
  Admit(other, "ALPHA", 1, 1);
  Admit(beta, "BETA", 4, 5);
  Admit(gamma, "GAMMA", 6, 7);
  ASSERT_EQ(m.game.numPlayers, 4);
  // All three were admitted at 100000. GAMMA is heard again at 130000, so at 160000 it has been
  // silent for only half the limit.
  host::AdvanceManualClock(30000);
  gamma.SendState(Vec3(1, 1, 1));
  Poll();
  host::AdvanceManualClock(30000);  // alpha and beta silent for 60 s, gamma for 30 s
  Poll();
  // Slots 1 and 2 go in the same Poll, so the removal must also examine the player that moves into
  // a slot just freed. GAMMA goes from slot 3 to slot 1.
  ASSERT_EQ(m.game.numPlayers, 2);
  Player* p = m.game.players[1];
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->netId, gamma.own.id);
  EXPECT_EQ(p->slot, 1);
  EXPECT_EQ(m.game.players[2], nullptr);
  EXPECT_STREQ(SlotName(1), "GAMMA");
  // The counts travel with the player: 6 and 7 are those GAMMA was admitted with.
  EXPECT_EQ(SlotHits(1), 6);
  EXPECT_EQ(SlotHitsTaken(1), 7);
  EXPECT_EQ(SlotProfile(2), kProfileNobody);
  EXPECT_EQ(SlotProfile(3), kProfileNobody);
  EXPECT_EQ(NetInfoRecord(1)->header.sender, gamma.own.id);
  // A sender of 0 marks an empty record.
  EXPECT_EQ(NetInfoRecord(2)->header.sender, 0u);
  // Messages of the moved peer still reach its player.
  gamma.SendHeader(kNetMsgPlayerOut);
  Poll();
  // 7 carried over plus 1, which shows that the sender is looked up by its id and not by its old
  // slot.
  EXPECT_EQ(SlotHitsTaken(1), 8);
  EXPECT_FALSE(NetHostLost());
}

TEST_F(HostMatch, ADestroyedPlayerLeavesItsSlot) {
  ScriptedPeer beta(lan);
  beta.JoinAndCreate("BETA");
  Admit(other, "ALPHA");
  Admit(beta, "BETA");
  // The session reports the departure, so the slot is freed in the next Poll without the 60-second
  // wait.
  ASSERT_TRUE(other.transport.DestroyPlayer(other.own));
  Poll();
  ASSERT_EQ(m.game.numPlayers, 2);
  EXPECT_EQ(m.game.players[1]->netId, beta.own.id);
  EXPECT_STREQ(SlotName(1), "BETA");
}

TEST_F(ClientMatch, WaitsForTheServerUntilTheSpawnReply) {
  std::vector<Message> sent = other.Drain();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].Type(), kNetMsgPlayerInfo);
  EXPECT_EQ(sent[0].bytes[288], 0);
  EXPECT_EQ(sent[1].Type(), kNetMsgInfoRequest);
  EXPECT_EQ(sent[2].Type(), kNetMsgSpawnRequest);
  EXPECT_EQ(m.game.waitingForServer, 1);
  // While waiting the player cannot be hit, but no protection time runs yet; the counter is set
  // when the reply is taken.
  EXPECT_EQ(local->invulnerable, 1);
  EXPECT_EQ(local->protectionActive, 0);
  // A spawn reply from somebody other than the host is not taken.
  ScriptedPeer beta(lan);
  beta.JoinAndCreate("BETA");
  beta.Send(NetMsgSpawnReply{{beta.own.id, kNetMsgSpawnReply}, Vec3(1, 1, 1)});
  Poll();
  EXPECT_EQ(m.game.waitingForServer, 1);
  other.Send(NetMsgSpawnReply{{other.own.id, kNetMsgSpawnReply}, Vec3(300, 10, 20)});
  Poll();
  EXPECT_EQ(m.game.waitingForServer, 0);
  EXPECT_EQ(local->body->position.x, 300.0f);
  // The body is placed above the point: 10 + 80 * 0.75 = 70.
  EXPECT_EQ(local->body->position.y, 10.0f + 80.0f * 0.75f);
  EXPECT_EQ(local->protectionCounter, kProtectionSteps);
  EXPECT_EQ(local->invulnerable, 1);
}

// A reply lost before the client knew the host (or in a full queue) leaves
// it waiting: it asks again every second until one is taken, and later
// answers to those asks do not move it.
TEST_F(ClientMatch, AWaitingClientAsksAgainUntilAReplyIsTaken) {
  // Removes the request sent at the start, so that asks counts repeats only.
  other.Drain();
  host::AdvanceManualClock(999);
  Poll();
  // Each call empties the queue, so it counts the requests since the call before.
  auto asks = [&] {
    int n = 0;
    for (const Message& msg : other.Drain()) n += msg.Type() == kNetMsgSpawnRequest;
    return n;
  };
  EXPECT_EQ(asks(), 0);
  host::AdvanceManualClock(1);
  Poll();
  EXPECT_EQ(asks(), 1);
  other.Send(NetMsgSpawnReply{{other.own.id, kNetMsgSpawnReply}, Vec3(300, 10, 20)});
  Poll();
  ASSERT_EQ(m.game.waitingForServer, 0);
  // Arrives when the client no longer waits, so x stays 300 instead of becoming -50.
  other.Send(NetMsgSpawnReply{{other.own.id, kNetMsgSpawnReply}, Vec3(-50, 10, 20)});
  host::AdvanceManualClock(5000);
  Poll();
  EXPECT_EQ(local->body->position.x, 300.0f);
  // Five seconds would be time for more requests, but a client that has its point sends none.
  EXPECT_EQ(asks(), 0);
}

TEST_F(ClientMatch, HostsHitCountsForBothAndShowsTheVictimsLine) {
  other.SendInfo("SERVER", 0, 0, true);
  Poll();
  ASSERT_EQ(m.game.numPlayers, 2);
  // Blanks the line, so the text checked below can only come from the hit.
  ShowCentreMessage("", -1);
  other.Send(NetMsgHit{{other.own.id, kNetMsgHit}, self.id, other.own.id, Vec3(200, 0, 0)});
  Poll();
  EXPECT_STREQ(CentreLine(1), W1251F("УБИТ!"));
  EXPECT_EQ(SlotHitsTaken(0), 1);
  EXPECT_EQ(SlotHits(1), 1);
  // The hit message also carries the victim's new point, so the client moves at once without
  // asking for a spawn.
  EXPECT_EQ(local->body->position.x, 200.0f);
  EXPECT_EQ(local->protectionActive, 1);
}

TEST_F(ClientMatch, RespawnKeyAsksTheHost) {
  other.Drain();
  NetRespawn(&m.game, local);
  std::vector<Message> sent = other.Drain();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Type(), kNetMsgSpawnRequest);
  EXPECT_EQ(sent[1].Type(), kNetMsgPlayerOut);
  // The client does not pick a point itself; it waits for the host's reply as it did at the start.
  EXPECT_EQ(m.game.waitingForServer, 1);
}

TEST_F(ClientMatch, TheHostsSilenceEndsTheMatch) {
  other.SendInfo("SERVER", 0, 0, true);
  Poll();
  ASSERT_EQ(m.game.numPlayers, 2);
  EXPECT_FALSE(NetHostLost());
  // The limit is inclusive: 59999 ms of silence is still allowed, and one more makes 60000 and
  // ends the match.
  host::AdvanceManualClock(59999);
  Poll();
  EXPECT_FALSE(NetHostLost());
  host::AdvanceManualClock(1);
  Poll();
  EXPECT_TRUE(NetHostLost());
  EXPECT_TRUE(MatchQuitRequested());
  EXPECT_EQ(m.game.numPlayers, 2);  // a client removes nobody for silence
}

TEST_F(ClientMatch, LosingTheHostEndsTheMatch) {
  other.SendInfo("SERVER", 0, 0, true);
  Poll();
  ASSERT_EQ(m.game.numPlayers, 2);
  // Closing takes the host out of the session, so the loss shows without the clock moving. Unlike
  // after silence, its player is removed too, leaving 1.
  other.transport.Close();
  Poll();
  EXPECT_TRUE(NetHostLost());
  EXPECT_EQ(m.game.numPlayers, 1);
}

TEST_F(HostMatch, AHitDecidedHereGoesToAllWithTheVictimsNewPoint) {
  Admit(other, "ALPHA");
  other.Drain();
  // The victim is passed first and the scorer second, the same order as the ids in the message.
  NetSendHitMessage(&m.game, m.game.players[1], local);
  std::vector<Message> got = other.Drain();
  ASSERT_EQ(got.size(), 1u);
  // 8 bytes of header, two 4-byte ids and three 4-byte floats: 8 + 8 + 12 = 28.
  ASSERT_EQ(got[0].bytes.size(), 28u);
  EXPECT_EQ(got[0].Type(), kNetMsgHit);
  EXPECT_EQ(got[0].Word(8), other.own.id);
  EXPECT_EQ(got[0].Word(12), self.id);
  // Computing the point again gives the same answer only as long as sending has moved no player.
  const Vec3 want = NetSpawnPoint(&m.game);
  EXPECT_EQ(got[0].Float(16), want.x);
  EXPECT_EQ(got[0].Float(24), want.z);
}

namespace {
// Gives a network player a box body (owned by the match's test list) and
// flies the local player's pellet at it.
void GiveBox(BareMatch& m, Player* p) {
  // The match's list owns the mesh and the player only borrows it, so the list must outlive its
  // use. Attaching it to the body makes the box follow the player.
  m.meshes.emplace_back(matchtest::NewBox(Vec3(15.0f, 40.0f, 15.0f)));
  p->mesh = m.meshes.back().get();
  p->mesh->AttachTo(p->body);
  m.Update();
}

// Returns true once the pellet is gone, within 10 steps of 20 ms; a startTime of 0 marks a free
// pellet. It fails if the shot is refused or the pellet is still flying after 200 ms.
bool FlyLocalPellet(BareMatch& m, Player* local) {
  local->magazine = 10;
  if (Player::Fire(local->shooter) != 1) return false;
  Bullet* b = &PelletPool(PoolOfTeam(local->team))[0];
  for (int f = 0; f < 10 && b->startTime != 0; ++f) {
    host::AdvanceManualClock(20);
    // The player meshes are collision targets only during the update. Clearing them each step
    // leaves no pointer to a mesh behind when the match ends.
    for (int i = 0; i < m.game.numPlayers; ++i) SetCollisionExtra(i, m.slots[i]->mesh);
    UpdateBullet(b);
    for (int i = 0; i < m.game.numPlayers; ++i) ClearCollisionExtra(i);
  }
  return b->startTime == 0;
}
}  // namespace

TEST_F(HostMatch, APelletHitIsDecidedHereAndSentToAll) {
  Admit(other, "ALPHA");
  Player* victim = m.game.players[1];
  // Puts the target 100 units along negative x, in the line of fire, through an ordinary state
  // message.
  other.SendState(local->body->position + Vec3(-100.0f, 0.0f, 0.0f));
  Poll();
  GiveBox(m, victim);
  local->pitch = 8.0f;  // level with the muzzle
  other.Drain();
  ASSERT_TRUE(FlyLocalPellet(m, local));
  EXPECT_EQ(SlotHits(0), 1);
  EXPECT_EQ(SlotHitsTaken(1), 1);
  std::vector<Message> got = other.Drain();
  // The shot is announced before the hit it leads to.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Type(), kNetMsgFire);
  EXPECT_EQ(got[1].Type(), kNetMsgHit);
  EXPECT_EQ(got[1].Word(8), other.own.id);
  EXPECT_EQ(got[1].Word(12), self.id);
}

TEST_F(ClientMatch, APelletHitHereWaitsForTheHost) {
  other.SendInfo("SERVER", 0, 0, true);
  Poll();
  Player* target = m.game.players[1];
  other.SendState(local->body->position + Vec3(-100.0f, 0.0f, 0.0f));
  Poll();
  GiveBox(m, target);
  local->pitch = 8.0f;
  other.Drain();
  ASSERT_TRUE(FlyLocalPellet(m, local));  // it flies and stops at the body
  // The client's pellet stops at the body but scores nothing. Counts change only when the host's
  // hit message arrives, so one shot is not counted twice.
  EXPECT_EQ(SlotHits(0), 0);
  EXPECT_EQ(SlotHitsTaken(1), 0);
  std::vector<Message> got = other.Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Type(), kNetMsgFire);
}
