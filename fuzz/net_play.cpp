// Network play's message handlers fed by two peers of a loopback session
// with arbitrary messages, against a hosting match assembled by hand. Input:
// records {u8 op, u16 length, bytes}: op bit 0 picks the peer, bit 1 polls
// after the send, bit 2 lets 30 s pass, bit 3 makes this computer a client.
// Afterwards the players fill slots 0 .. count - 1 with their own slot
// numbers, and every roster name and record name is terminated.
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/scene/scene_root.h"
#include "game/level/level_map.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/net/loopback_link.h"
#include "game/net/net_transport.h"
#include "game/net/network_play.h"
#include "game/players/player.h"
#include "game/rules/roster.h"
#include "host/clock.h"

namespace {

// One computer on the loopback network. The transport comes from the shared network, which must
// outlive the peer.
struct Peer {
  explicit Peer(LoopbackNetwork& lan) : transport(lan.MakeLink()) { transport.Init(nullptr); }
  NetTransport transport;
  char name[256] = {};
  NetPlayerInfo own;
};

// The hosting side and its two remote peers, built once and reused for every input. Reset clears
// the match between inputs, while the session, the joined peers and the manual clock carry on.
struct World {
  World() {
    host::InstallManualClock(1000);
    game.map = &map;
    // The game works directly on this array, so players added by message handlers turn up here for
    // Reset to delete and Check to inspect.
    game.players = slots;
    game.isNetwork = 1;
    game.mode = ModeFreeForAll;
    game.scoreLimit = 12;
    for (int i = 0; i < 8; ++i) map.ffaSpawns[i] = Vec3(100.0f * float(i), 0.0f, 0.0f);
    map.scene = &scene;
    char sessionName[256] = "Marksplat Session";
    NetSessionInfo session;
    session.name = sessionName;
    session.maxPlayers = 8;
    self.transport.Host(session);
    std::strcpy(self.name, "HOSTPC");
    self.own.name = self.name;
    self.transport.CreatePlayer(self.own);
    // The peers can join only now that self is hosting. One table entry is enough, since a single
    // session exists on this network.
    for (Peer* p : {&a, &b}) {
      char found[256];
      NetSessionInfo table[1];
      table[0].name = found;
      p->transport.EnumSessions(table, 1, NetGuid{});
      p->transport.Join(table[0]);
      std::strcpy(p->name, p == &a ? "ALPHA" : "BETA");
      p->own.name = p->name;
      p->transport.CreatePlayer(p->own);
    }
    game.net = &self.transport;
    game.selfId = self.own.id;
  }

  // A fresh match: only the local player, records and roster cleared.
  void Reset(bool host) {
    // Remote players go, but slot 0 is kept: the local player is created on the first call and
    // reused afterwards.
    for (int i = 1; i < kMaxPlayers; ++i) {
      delete slots[i];
      slots[i] = nullptr;
    }
    if (slots[0] == nullptr) {
      slots[0] = new Player(&game, 1);
      slots[0]->body = new SceneNode;
      slots[0]->body->local.SetIdentity();
      slots[0]->kind = PlayerLocal;
      slots[0]->slot = 0;
    }
    game.numPlayers = 1;
    game.isHost = host ? 1 : 0;
    const std::int32_t nobody[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    RosterInit(nobody);
    RosterSetNetSlot(0, 0, self.name, 0, 0);
    NetSetUpLocalPlayer(&game, slots[0], 0, self.name);
    // Done last, so that messages sent to the peers during set-up are gone before the first
    // record.
    Drain(a.transport);
    Drain(b.transport);
  }

  static void Drain(NetTransport& t) {
    static std::uint8_t buffer[4096];
    // The bound ends the loop even if messages keep coming. The size is set anew each round
    // because Receive takes it by pointer and may change it.
    for (int i = 0; i < 1000; ++i) {
      std::uint32_t size = sizeof buffer, from = 0, to = 0;
      if (t.Receive(&from, &to, kNetReceiveAll, buffer, &size) != kNetOk) break;
    }
  }

  // Must stay above the peers: members are initialized in declaration order, and each peer asks
  // lan for its link.
  LoopbackNetwork lan;
  Peer self{lan}, a{lan}, b{lan};
  Map map;
  SceneRoot scene;
  Player* slots[kMaxPlayers] = {};
  // Raw storage for a Game constructed in place, so its destructor is not run automatically. It
  // has to be declared before the reference that constructs into it.
  alignas(Game) unsigned char storage[sizeof(Game)];
  Game& game = *new (storage) Game(Game::FieldsOnly{});
};

void Check(const World& w) {
  const Game& g = w.game;
  if (g.numPlayers < 1 || g.numPlayers > kMaxPlayers) std::abort();
  for (int i = 0; i < kMaxPlayers; ++i) {
    const Player* p = g.players[i];
    // Both sides must agree: with three players, slots 0 to 2 are filled and all later ones are
    // null.
    if ((i < g.numPlayers) != (p != nullptr)) std::abort();
    if (p != nullptr && p->slot != i) std::abort();
    if (!std::memchr(SlotName(i), 0, kRosterNameSize)) std::abort();
    const NetMsgPlayerInfo* info = NetInfoRecord(i);
    if (!std::memchr(info->playerName, 0, kNetMsgNameSize)) std::abort();
    if (info->bodyModel < 0 || info->bodyModel >= kNetBodyModels) std::abort();
    // Slot 0 is the local player and is exempt; every remote player must have a sender id.
    if (i > 0 && i < g.numPlayers && info->header.sender == 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* w = new World();
  // Only the first record's bit 3 matters, and it is read before the loop. Empty input runs as
  // host.
  w->Reset(size == 0 || !(data[0] & 8));
  std::size_t at = 0;
  while (at + 3 <= size) {
    const std::uint8_t op = data[at];
    // Little-endian length: the bytes 03 02 00 AA BB send two bytes from peer b and poll at once.
    std::size_t len = std::size_t(data[at + 1]) | (std::size_t(data[at + 2]) << 8);
    at += 3;
    // A length past the end is cut to what is left, so a truncated last record is still sent.
    if (len > size - at) len = size - at;
    Peer& from = (op & 1) ? w->b : w->a;
    from.transport.Send(from.own.id, 0, 0, data + at, std::uint32_t(len));
    at += len;
    if (op & 4) host::AdvanceManualClock(30000);
    if (op & 2) PollNetwork(&w->game);
  }
  // Handles the messages of records that did not ask for a poll, so that Check sees their effect
  // too.
  PollNetwork(&w->game);
  Check(*w);
  World::Drain(w->a.transport);
  World::Drain(w->b.transport);
  return 0;
}
