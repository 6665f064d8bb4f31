/*
 * Keeps the peers of a network match in step with the local game. PollNetwork drains the
 * transport, gives system messages to HandleSystem and checked messages to a handler through
 * Dispatch, then sends the local state and looks for silent peers. Slot 0 is the local player; a
 * peer's slot ties together its Player, roster entry and records, which must move together. A peer
 * is noted by id, gets its Player when its information arrives, and leaves by closing up the
 * slots. NetSetUpLocalPlayer wipes the records, so it must run before polling starts.
 */
#include "game/net/network_play.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "engine/timer.h"
#include "game/hud/game_fonts.h"
#include "game/hud/name_tags.h"
#include "game/level/level_map.h"
#include "game/level/resource_index.h"
#include "game/match/centre_lines.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/main_loop.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"
#include "game/media/sound_bank.h"
#include "game/net/net_transport.h"
#include "game/players/player.h"
#include "game/rules/flag.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/text1251.h"

namespace {

constexpr float kPlaceLift = 0.125f * 6.0f;  // of the local body's height
constexpr float kNoPlayerDistance = 999999.0f;
constexpr float kWeldStep = 0.0001f;
constexpr float kHalfPi = 1.5707963f;
constexpr int kNameTagFont = 7;
// A client waiting for its spawn point asks again this often: a reply that
// came before the client knew the host, or found its queue full, is lost.
constexpr std::uint32_t kSpawnAskAgainMs = 1000;

// One set for the whole process, indexed by slot; a header sender of 0 marks a free slot.
// ResetNetRecords clears it with memset, so members must be valid as zero bytes and own nothing.
struct NetRecords {
  NetMsgPlayerState state[kNetSlots];
  NetMsgPlayerInfo info[kNetSlots];
  std::uint32_t lastHeard[kNetSlots];
  NetMsgPlayerInfo localInfo;
  std::uint8_t receive[kNetReceiveSize];
  std::uint32_t receiveSender;
  bool hostLost;
  std::uint32_t spawnAskedMs;  // when the client last asked for a spawn point
};

NetRecords& Records() {
  static NetRecords records{};
  return records;
}

// Players taken out of a match: pellets they fired may still name them, so
// they live until the match's teardown.
std::vector<Player*>& RemovedPlayers() {
  static std::vector<Player*> removed;
  return removed;
}

std::uint32_t Now() { return TimerMs(); }

// The host is gone or silent: the match ends (the main loop's quit flag).
void EndForLostHost() {
  // Stays set until ResetNetRecords, so NetHostLost can still tell why the match ended.
  Records().hostLost = true;
  SetMatchQuit();
}

// Tests only the bounds of the array; SlotPlayer and the removal code add the test against the
// number of players.
bool ValidSlot(const Game* g, int slot) {
  return g != nullptr && g->players != nullptr && slot >= 0 && slot < kMaxPlayers;
}

Player* SlotPlayer(const Game* g, int slot) {
  return ValidSlot(g, slot) && slot < g->numPlayers ? g->players[slot] : nullptr;
}

int PlayerCount(const Game* g) {
  if (g == nullptr || g->players == nullptr) return 0;
  // Clamped, so loops over the players stay inside the array whatever numPlayers holds.
  return g->numPlayers < 0 ? 0 : (g->numPlayers > kMaxPlayers ? kMaxPlayers : g->numPlayers);
}

float MeshHeight(const Player* p) {
  // A height of 0 makes PlaceNetPlayer use the given point without any lift.
  if (p == nullptr || p->mesh == nullptr || p->mesh->mesh == nullptr) return 0.0f;
  return p->mesh->mesh->boundsMax.y - p->mesh->mesh->boundsMin.y;
}

// Events go reliably: each is sent once and a lost one (a player's
// information, a hit) would leave the computers apart. The state, sent
// every frame, goes unreliably. Failed sends are ignored.
void Send(Game* g, std::uint32_t to, const void* data, std::uint32_t size,
          std::uint32_t flags = kNetSendGuaranteed) {
  if (g == nullptr || g->net == nullptr) return;
  g->net->Send(g->selfId, to, flags, data, size);
}

void SendHeader(Game* g, std::uint32_t to, std::uint32_t type) {
  const NetMsgHeader h{g->selfId, type};
  Send(g, to, &h, sizeof h);
}

// The id of the session's host player: the transport's word when it knows
// it, else the slot that says it hosts.
std::uint32_t SessionHostId(const Game* g) {
  if (g->isHost) return g->selfId;
  const std::uint32_t id = g->net != nullptr ? g->net->HostPlayerId() : 0;
  if (id != 0) return id;
  for (int s = 1; s < kNetSlots; ++s)
    if (Records().info[s].header.sender != 0 && Records().info[s].hostFlag) return Records().info[s].header.sender;
  return 0;
}

bool IsHostSlot(const Game* g, int slot) {
  const NetMsgPlayerInfo& info = Records().info[slot];
  if (info.header.sender == 0) return false;
  // The host flag is needed when the transport no longer knows the host: once a loopback host has
  // closed, HostPlayerId gives 0, and only the flag in its information still shows that the
  // leaving peer was the host.
  const std::uint32_t host = g->net != nullptr ? g->net->HostPlayerId() : 0;
  return host != 0 ? info.header.sender == host : info.hostFlag != 0;
}

// The slot 1 to 7 whose information record carries the id, -1 when none (0
// matches no slot).
int InfoSlotOf(std::uint32_t id) {
  // Free slots have sender 0, so without this test an id of 0 would find the first free slot.
  if (id == 0) return -1;
  for (int s = 1; s < kNetSlots; ++s)
    if (Records().info[s].header.sender == id) return s;
  return -1;
}

void ClearSlotRecords(int s) {
  NetRecords& r = Records();
  std::memset(&r.state[s], 0, sizeof r.state[s]);
  std::memset(&r.info[s], 0, sizeof r.info[s]);
  r.lastHeard[s] = 0;
}

void AttachNameTag(Game* g, Player* p, int slot, const char* name);

// The name tag of slot i follows the player now in it (tags are kept per slot).
void RetagSlot(Game* g, int i) {
  Player* p = SlotPlayer(g, i);
  if (p == nullptr || g->nameTags == nullptr || p->nameTag == nullptr) return;
  // After a move the player still carries the tag of its old slot, so that one is let go before
  // the tag of slot i is attached.
  p->nameTag->Detach();
  p->nameTag = nullptr;
  AttachNameTag(g, p, i, SlotName(i));
}

// The slots behind `slot` move down one; the last one is cleared.
void CloseUpSlots(Game* g, int slot) {
  NetRecords& r = Records();
  const int count = PlayerCount(g);
  // With 4 players and slot 1 removed, slot 2 moves to 1 and 3 to 2, slot 3 is cleared and
  // numPlayers becomes 3. Player, roster entry and records move in one step, or later messages
  // would reach the wrong player. Records noted beyond the players stay put; CreateNetPlayer swaps
  // them into place when needed.
  for (int i = slot; i + 1 < count; ++i) {
    g->players[i] = g->players[i + 1];
    if (g->players[i] != nullptr) g->players[i]->slot = i;
    const RosterSlot* next = GetRosterSlot(i + 1);
    // A network entry is copied with its name and counts; any other is set again from its profile
    // and team.
    if (next != nullptr && next->profile == kProfileNetwork) {
      RosterSetNetSlot(i, next->team, next->name, next->hitsScored, next->hitsTaken);
    } else if (next != nullptr) {
      RosterSetSlot(i, next->profile);
      RosterSetTeam(i, next->team);
    }
    r.state[i] = r.state[i + 1];
    r.info[i] = r.info[i + 1];
    r.lastHeard[i] = r.lastHeard[i + 1];
  }
  const int last = count - 1;
  g->players[last] = nullptr;
  RosterClearSlot(last);
  ClearSlotRecords(last);
  g->numPlayers = last;
  // The order must be ascending: slot i takes tag i, which the removed player or the step before
  // has just let go. Going down, a tag would be attached to its new player and then detached again
  // by its old one.
  for (int i = slot; i < last; ++i) RetagSlot(g, i);
}

void RemoveSlot(Game* g, int slot) {
  if (!ValidSlot(g, slot) || slot < 1 || slot >= PlayerCount(g)) return;
  // Asked while the record still names this peer; CloseUpSlots overwrites it.
  if (IsHostSlot(g, slot)) EndForLostHost();
  if (Player* p = g->players[slot]) {
    if (p->body != nullptr) p->body->Detach();
    if (p->nameTag != nullptr) p->nameTag->Detach();
    p->nameTag = nullptr;  // the tag belongs to the match's name tags
    RemovedPlayers().push_back(p);
  }
  CloseUpSlots(g, slot);
}

// ---- system messages -------------------------------------------------------

void HandleSystem(Game* g, const std::uint8_t* data, std::uint32_t size) {
  if (size < sizeof(host::NetSystemMessage)) return;
  host::NetSystemMessage m;
  std::memcpy(&m, data, sizeof m);
  NetRecords& r = Records();
  if (m.type == host::kNetSysCreatePlayer) {
    // The local player's own id and an id already noted are ignored, so a repeated announcement
    // takes no second slot.
    if (m.id == 0 || m.id == g->selfId || InfoSlotOf(m.id) >= 0 || PlayerCount(g) >= kMaxPlayers) return;
    // Starts behind the existing players. Only the id is noted here; OnPlayerInfo makes the Player
    // once the peer's name and model are known.
    for (int s = PlayerCount(g) > 0 ? PlayerCount(g) : 1; s < kNetSlots; ++s) {
      if (r.state[s].header.sender != 0) continue;
      r.state[s].header = {m.id, kNetMsgPlayerState};
      r.info[s].header = {m.id, kNetMsgPlayerInfo};
      return;
    }
  } else if (m.type == host::kNetSysDestroyPlayer) {
    const int s = InfoSlotOf(m.id);
    if (s < 0) return;
    if (s < PlayerCount(g) && g->players[s] != nullptr) {
      RemoveSlot(g, s);
    } else {
      if (IsHostSlot(g, s)) EndForLostHost();
      ClearSlotRecords(s);  // announced, never created
    }
  }
}

// ---- handlers --------------------------------------------------------------

void OnPlayerState(Game* g, std::uint32_t from) {
  NetMsgPlayerState m;
  // ReadNetMessage has already checked the length, so copying the whole struct stays within the
  // bytes received. The other handlers rely on the same check.
  std::memcpy(&m, Records().receive, sizeof m);
  SanitizeNetPlayerState(&m);
  for (int s = 1; s < PlayerCount(g); ++s) {
    Player* p = g->players[s];
    // A state from a peer that has no Player yet is dropped; its next one will do.
    if (p == nullptr || Records().state[s].header.sender != from) continue;
    Records().state[s] = m;
    if (p->body != nullptr) {
      p->body->position = m.position;
      p->body->local = m.bodyRotation;
    }
    if (p->mesh != nullptr) p->mesh->local = m.meshRotation;
    p->observer = m.observer;
    p->invulnerable = m.invulnerable;
    p->protectionActive = m.protectionActive;
    p->wantedAnim = m.wantedAnim;
    p->pitch = m.pitch;
    p->magazine = m.magazine;
    // Of all the messages, only the state refreshes this time, so a peer that sends other messages
    // but no states still counts as silent.
    Records().lastHeard[s] = Now();
  }
}

void OnPlayerInfo(Game* g, std::uint32_t from) {
  NetRecords& r = Records();
  int s = InfoSlotOf(from);
  // The information can arrive before the system message that announces its sender, so an unknown
  // sender takes the first free slot itself.
  if (s < 0) {
    for (int k = 1; k < kNetSlots && s < 0; ++k)
      if (r.info[k].header.sender == 0) s = k;
    if (s < 0) return;  // every slot is taken
    r.info[s].header.sender = from;
  }
  NetMsgPlayerInfo m;
  std::memcpy(&m, r.receive, sizeof m);
  SanitizeNetPlayerInfo(&m);
  const NetMsgHeader keep = r.info[s].header;
  r.info[s] = m;
  r.info[s].header = keep;
  // A peer that already has a Player only gets its record updated, so answers to repeated requests
  // create no doubles.
  if (SlotPlayer(g, s) == nullptr) CreateNetPlayer(g, 1, from);
}

void OnInfoRequest(Game* g, std::uint32_t from) {
  NetMsgPlayerInfo& info = Records().localInfo;
  // The rest of the record was built at set-up; the counts change during the match and are read
  // afresh for each asker.
  info.hitsScored = SlotHits(0);
  info.hitsTaken = SlotHitsTaken(0);
  Send(g, from, &info, sizeof info);
}

void OnSpawnRequest(Game* g, std::uint32_t from) {
  // Clients send this request to all, as they may not know the host yet, so the other clients must
  // ignore it.
  if (!g->isHost) return;
  NetMsgSpawnReply m{{g->selfId, kNetMsgSpawnReply}, NetSpawnPoint(g)};
  Send(g, from, &m, sizeof m);
}

void OnSpawnReply(Game* g, std::uint32_t from) {
  // Only a waiting client takes a reply: the answers to its repeated asks
  // after the first one do not move it again.
  if (g->isHost || !g->waitingForServer || from != SessionHostId(g)) return;
  NetMsgSpawnReply m;
  std::memcpy(&m, Records().receive, sizeof m);
  g->waitingForServer = 0;
  if (Player* local = SlotPlayer(g, 0)) PlaceNetPlayer(g, local, 1, m.point.x, m.point.y, m.point.z);
}

void OnFire(Game* g, std::uint32_t from) {
  for (int s = 1; s < PlayerCount(g); ++s)
    if (Player* p = g->players[s]; p != nullptr && Records().info[s].header.sender == from) Player::Fire(p->shooter);
}

void OnHit(Game* g, std::uint32_t from) {
  // Only the host decides hits. It applies none from the network itself, and clients drop a hit
  // sent by any other peer.
  if (g->isHost || from != SessionHostId(g)) return;
  NetMsgHit m;
  std::memcpy(&m, Records().receive, sizeof m);
  const std::uint32_t victimId = m.victim, shooterId = m.shooter;
  for (int s = 0; s < PlayerCount(g); ++s) {
    Player* p = g->players[s];
    if (p == nullptr) continue;
    // The local player's id is kept in the game, a peer's in its record. Since an id of 0 is
    // skipped, a shooter of 0, sent when there was none, matches nobody.
    const std::uint32_t id = s == 0 ? g->selfId : Records().info[s].header.sender;
    if (id == 0) continue;
    if (id == victimId) {
      if (MatchSoundBank* sounds = GetMatchSounds()) {
        const Vec3 listener = g->camera != nullptr ? g->camera->WorldPosition() : Vec3(0, 0, 0);
        sounds->ShuffleCursor(MatchSoundHitOut);
        // Measured before PlaceNetPlayer moves the body, so the volume fits the place of the hit
        // and not the new spawn point.
        sounds->PlayNext(MatchSoundHitOut, 0, DistanceVolume(listener, p->BodyPosition()));
      }
      KillPlayer(p);
      PlaceNetPlayer(g, p, 1, m.spawn.x, m.spawn.y, m.spawn.z);
      if (s == 0) ShowCentreMessage(W1251F("УБИТ!"), 4);
      CountHit(s, 0);
    }
    // Not an else: a player who is both victim and shooter gets both counts.
    if (id == shooterId) CountHit(s, 1);
  }
}

void OnSettingsRequest(Game* g, std::uint32_t from) {
  if (!g->isHost) return;
  const NetMsgSettingsReply m = MakeNetSettingsReply(g);
  Send(g, from, &m, sizeof m);
}

void OnPlayerOut(Game* g, std::uint32_t from) {
  for (int s = 1; s < PlayerCount(g); ++s)
    if (g->players[s] != nullptr && Records().info[s].header.sender == from) CountHit(s, 0);
}

struct Handler {
  std::uint32_t type;
  void (*handle)(Game*, std::uint32_t from);
};

// A settings reply has no entry: ReadNetMessage accepts it, but Dispatch finds no handler and it
// passes without effect.
constexpr Handler kHandlers[] = {
    {kNetMsgPlayerState, OnPlayerState},   {kNetMsgPlayerInfo, OnPlayerInfo},
    {kNetMsgInfoRequest, OnInfoRequest},   {kNetMsgSpawnRequest, OnSpawnRequest},
    {kNetMsgSpawnReply, OnSpawnReply},     {kNetMsgFire, OnFire},
    {kNetMsgHit, OnHit},                   {kNetMsgSettingsRequest, OnSettingsRequest},
    {kNetMsgPlayerOut, OnPlayerOut},
};

void Dispatch(Game* g, std::uint32_t type, std::uint32_t from) {
  for (const Handler& h : kHandlers)
    if (h.type == type) {
      h.handle(g, from);
      return;
    }
}

// The host removes peers silent for 60 s; the host's silence ends the match
// everywhere.
void CheckSilence(Game* g) {
  const std::uint32_t now = Now();
  for (int s = 1; s < PlayerCount(g);) {
    // The unsigned difference stays right when the timer wraps: last heard at 0xFFFFFFF0 and now
    // at 0x10 makes 32 ms.
    if (g->players[s] == nullptr || now - Records().lastHeard[s] < kNetSilenceMs) {
      ++s;
      continue;
    }
    if (IsHostSlot(g, s)) EndForLostHost();
    // A client does not take out a silent peer; it waits for the destroy message from the
    // transport.
    if (!g->isHost) {
      ++s;
      continue;
    }
    RemoveSlot(g, s);  // the next peer is now in slot s: look at it again
  }
}

// ---- the network player's body ---------------------------------------------

void BuildNetBody(Game* g, Player* p, int slot, int bodyModel) {
  // Made even when no model is found, so a peer without a mesh can still be moved and placed.
  p->body = new SceneNode();
  p->queue = new AnimationQueue();
  ResourceModelRecord rec{};
  // Only the upper end is tested, as SanitizeNetPlayerInfo has already ruled out negative numbers.
  const bool haveRecord = g->resources != nullptr && bodyModel < g->resources->ModelCount();
  if (haveRecord) g->resources->ModelRecord(&rec, bodyModel);
  const std::string dir = haveRecord ? rec.directory : "";
  if (g->pvf != nullptr && haveRecord)
    p->animModel = g->pvf->FindOrLoad(("graphics.dat/" + dir + "model.pvf").c_str(), g->log);
  if (haveRecord) {
    p->model = new Model3DS(("graphics.dat/" + dir + "model.3ds").c_str(), "graphics.dat/bitmaps/skins/");
    p->mesh = p->model->MeshObjectAt(0);
  }
  if (p->mesh != nullptr) {
    if (p->mesh->mesh != nullptr) {
      p->mesh->mesh->Weld(kWeldStep);
      p->mesh->mesh->Weld(kWeldStep);
      p->mesh->UpdateBounds();
    }
    // The directory must bring its own trailing separator: "a/" on team 1 gives
    // "graphics.dat/a/ared.jpg".
    const std::string skin = "graphics.dat/" + dir + (p->team == 1 ? "ared.jpg" : "ablue.jpg");
    Texture* t = SkinTextures().Get(skin.c_str(), 3);
    if (t != nullptr) {
      t->ConvertTo(16);
      if (g->display != nullptr) t->Upload(g->display->device);
      SetMeshTexture(p->mesh, t, 0);
    }
    p->mesh->position = Vec3(0, 0, 0);
    p->mesh->local.Orthonormalise();
    char name[32];
    std::snprintf(name, sizeof name, "NetPlayer%d", slot);
    p->mesh->name.Assign(name);
    p->mesh->AttachTo(p->body);
  }
  p->body->position = Vec3(0, 0, 0);
  p->body->local.Orthonormalise();
  if (g->map != nullptr && g->map->scene != nullptr) p->body->AttachTo(g->map->scene);
  p->queue->PushRange(BodyAnimationRanges[AnimStand].first, BodyAnimationRanges[AnimStand].last);
}

// Needs BuildNetBody first, since a player without a mesh gets no tag. The president's tag shows
// the title in white in place of the name, whatever the team.
void AttachNameTag(Game* g, Player* p, int slot, const char* name) {
  if (g->nameTags == nullptr || p->mesh == nullptr) return;
  const bool president = p->role == BotPresident;
  const Vec3 colour = president ? Vec3(1.0f, 1.0f, 1.0f)
                                : (p->team == 1 ? Vec3(0.9f, 0.4f, 0.4f) : Vec3(0.4f, 0.4f, 0.9f));
  g->nameTags->SetTag(slot, president ? W1251F("ПРЕЗИДЕНТ") : name, GetFont(kNameTagFont), &colour);
  p->nameTag = g->nameTags->TagObject(slot);
  if (p->nameTag != nullptr && p->body != nullptr) p->nameTag->AttachTo(p->body);
}

}  // namespace

// ---- records ---------------------------------------------------------------

NetMsgPlayerState* NetStateRecord(int slot) {
  // The pointer belongs to the slot, not to the peer: after a removal the same address can hold
  // the next peer's record, so it should not be kept across polls.
  return slot >= 0 && slot < kNetSlots ? &Records().state[slot] : nullptr;
}
NetMsgPlayerInfo* NetInfoRecord(int slot) {
  return slot >= 0 && slot < kNetSlots ? &Records().info[slot] : nullptr;
}
std::uint32_t NetLastHeard(int slot) { return slot >= 0 && slot < kNetSlots ? Records().lastHeard[slot] : 0; }
const NetMsgPlayerInfo& NetLocalInfo() { return Records().localInfo; }
bool NetHostLost() { return Records().hostLost; }

void ResetNetRecords() {
  std::memset(&Records(), 0, sizeof(NetRecords));
  ReleaseRemovedNetPlayers();
}

void ReleaseRemovedNetPlayers() {
  // Must wait until no pellet can name these players any more.
  for (Player* p : RemovedPlayers()) delete p;
  RemovedPlayers().clear();
}

// ---- the poll --------------------------------------------------------------

void PollNetwork(Game* g) {
  if (g == nullptr || g->net == nullptr || g->players == nullptr) return;
  NetRecords& r = Records();
  // The cap bounds the work of one call; messages beyond it wait in the queue for the next poll.
  for (int n = 0; n < kNetPollMessages; ++n) {
    // Receive reads size as the room in the buffer and writes the message's length back, so it is
    // set anew for each message.
    std::uint32_t size = kNetReceiveSize, from = 0, to = 0;
    if (g->net->Receive(&from, &to, kNetReceiveAll, r.receive, &size) != kNetOk) break;
    r.receiveSender = from;
    if (from == 0) {
      HandleSystem(g, r.receive, size);
      continue;
    }
    const std::uint32_t type = ReadNetMessage(r.receive, size, from);
    if (type != 0) Dispatch(g, type, from);
  }
  // Asked at 5000 ms, a client still waiting asks again from 6000 ms on.
  if (!g->isHost && g->waitingForServer && Now() - r.spawnAskedMs >= kSpawnAskAgainMs) {
    SendHeader(g, 0, kNetMsgSpawnRequest);
    r.spawnAskedMs = Now();
  }
  SendPlayerState(g);
  // Comes after the loop, so a state that was waiting in the queue counts before its sender is
  // judged silent.
  CheckSilence(g);
}

void SendPlayerState(Game* g) {
  Player* p = SlotPlayer(g, 0);
  if (p == nullptr) return;
  // The record of slot 0 doubles as the send buffer; while body or mesh is missing, their fields
  // keep the last values.
  NetMsgPlayerState& m = Records().state[0];
  m.header = {g->selfId, kNetMsgPlayerState};
  if (p->body != nullptr) {
    m.position = p->body->position;
    m.bodyRotation = p->body->local;
  }
  if (p->mesh != nullptr) m.meshRotation = p->mesh->local;
  m.observer = p->observer;
  m.invulnerable = p->invulnerable;
  m.protectionActive = p->protectionActive;
  m.unused = 0;
  m.wantedAnim = p->wantedAnim;
  m.pitch = p->pitch;
  m.magazine = p->magazine;
  Send(g, 0, &m, sizeof m, 0);
}

void CreateNetPlayer(Game* g, int team, std::uint32_t id) {
  if (g == nullptr || g->players == nullptr) return;
  int s = InfoSlotOf(id);
  const int count = PlayerCount(g);
  if (s < 0 || s < count || count >= kMaxPlayers) return;  // unknown, or it has a player
  NetRecords& r = Records();
  // Players stay in slots 0 .. count - 1: a record that arrived beyond the
  // next free slot moves there.
  if (s != count) {
    // With 2 players and the record in slot 4, slots 4 and 2 change places. Swapping, not copying,
    // keeps another peer already noted in slot 2, whose Player can then be made later from slot 4.
    std::swap(r.state[s], r.state[count]);
    std::swap(r.info[s], r.info[count]);
    std::swap(r.lastHeard[s], r.lastHeard[count]);
    s = count;
  }
  r.state[s].header = {id, kNetMsgPlayerState};
  r.info[s].header = {id, kNetMsgPlayerInfo};
  // Taken only after the swap, when s is the slot the player will really have.
  const NetMsgPlayerInfo& info = r.info[s];
  RosterSetNetSlot(s, 0, info.playerName, info.hitsScored, info.hitsTaken);
  if (g->mode != ModeFreeForAll)
    AddMessageText(std::int32_t(Now()) - g->createdAt, team - 1, JoinTeam(SlotName(s), team - 1));

  Player* p = new Player(g, team);
  g->players[s] = p;
  p->slot = s;  // its array slot
  p->netId = id;
  p->kind = PlayerNetwork;
  BuildNetBody(g, p, s, info.bodyModel);
  AttachNameTag(g, p, s, info.playerName);
  const std::uint32_t now = Now();
  p->fireInterval = kOtherFireInterval;
  p->lastShot = now;
  p->runToggleTime = now;
  if (info.bodyModel == 2 && p->mesh != nullptr) {
    // Holds only until the peer's first state arrives, as OnPlayerState replaces the mesh rotation
    // with the one sent.
    Matrix4 turn;
    EulerMatrix(turn, 0.0f, -kHalfPi, 0.0f);
    p->mesh->local.Multiply(p->mesh->local, turn);
  }
  r.lastHeard[s] = now;  // silence counts from the creation
  // Raised last, so SlotPlayer and the loops over the players do not see a half-built one.
  g->numPlayers = s + 1;
}

void PlaceNetPlayer(Game* g, Player* p, int protect, float x, float y, float z) {
  if (g == nullptr || p == nullptr || p->body == nullptr) return;
  // A bad point leaves the player where it is, neither reset nor protected.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
  Vec3 at(x, y, z);
  // The local player's mesh gives the height for whoever is placed: a height of 2 lifts the body
  // by 1.5.
  at.y += MeshHeight(SlotPlayer(g, 0)) * kPlaceLift;
  p->body->position = at;
  if (p->mesh != nullptr) p->mesh->position = Vec3(0, 0, 0);
  p->startPosition = at;
  p->Reset();
  if (protect) {
    // Comes after Reset, so the protection is what remains. The mesh starts out hidden.
    p->protectionStart = Now();
    p->protectionCounter = kProtectionSteps;
    p->protectionActive = 1;
    if (p->mesh != nullptr) p->mesh->flags |= kNodeHidden;
    p->invulnerable = 1;
  }
}

Vec3 NetSpawnPoint(Game* g) {
  // Only free-for-all picks among the map's points; the other modes get the origin.
  if (g == nullptr || g->map == nullptr || g->mode != ModeFreeForAll) return Vec3(0, 0, 0);
  int chosen = 0;
  float best = 0.0f;
  // Picks the point whose nearest player is farthest away: with nearest distances 3, 9 and 5, the
  // second wins. Ties keep the lower index, and with no bodies on the map the first point is
  // taken.
  for (int c = 0; c < 8; ++c) {
    float nearest = kNoPlayerDistance;
    for (int i = 0; i < PlayerCount(g); ++i) {
      const Player* p = g->players[i];
      if (p == nullptr || p->body == nullptr) continue;
      const float d = Length(g->map->ffaSpawns[c] - p->body->position);
      if (d < nearest) nearest = d;
    }
    if (nearest > best) {
      best = nearest;
      chosen = c;
    }
  }
  return g->map->ffaSpawns[chosen];
}

void RemovePeer(Game* g, int slot) {
  if (g == nullptr || !ValidSlot(g, slot) || slot < 1 || slot >= PlayerCount(g)) return;
  if (IsHostSlot(g, slot)) EndForLostHost();
  // A client only notes the loss of the host; taking the peer out here is left to the host.
  if (!g->isHost) return;
  RemoveSlot(g, slot);
}

// ---- the local player's messages -------------------------------------------

void NetSetUpLocalPlayer(Game* g, Player* local, int bodyModel, const char* name) {
  if (g == nullptr || local == nullptr) return;
  ResetNetRecords();
  NetRecords& r = Records();
  r.localInfo = MakeNetPlayerInfo(g->selfId, bodyModel, name, 0, 0, g->isHost != 0);
  r.info[0] = r.localInfo;
  r.state[0].header = {g->selfId, kNetMsgPlayerState};
  // Announces the player, then asks for the others: peers already in the match answer with their
  // own information, so each side can create the other.
  Send(g, 0, &r.localInfo, sizeof r.localInfo);
  SendHeader(g, 0, kNetMsgInfoRequest);
  if (g->isHost) {
    local->Respawn(1);
    return;
  }
  SendHeader(g, 0, kNetMsgSpawnRequest);
  r.spawnAskedMs = Now();
  // A stopgap until the host answers: the client stands invulnerable, and OnSpawnReply then moves
  // it to the real point and starts its protection.
  local->Respawn(0);
  local->invulnerable = 1;
  g->waitingForServer = 1;
}

const char* NetLocalName(Game* g) {
  // The caller gets this shared buffer, which the next call may rewrite. When the name cannot be
  // found, it keeps the earlier one, "Unknown" at first.
  static char name[host::kNetNameSize] = "Unknown";
  if (g == nullptr || g->net == nullptr) return name;
  char buffers[kNetSlots][256] = {};
  NetPlayerInfo table[kNetSlots];
  // Every entry gets a buffer, so the filled ones are exactly 0 to the count less one, as the loop
  // below assumes.
  for (int i = 0; i < kNetSlots; ++i) table[i].name = buffers[i];
  if (!g->net->EnumPlayers(table, kNetSlots, 0)) return name;
  for (int i = 0; i < GetNetPlayerCount(); ++i)
    if (table[i].id == g->selfId) host::CopyNetName(name, sizeof name, buffers[i]);
  return name;
}

void NetSendFireMessage(Game* g) {
  if (g != nullptr) SendHeader(g, 0, kNetMsgFire);
}

void NetSendHitMessage(Game* g, Player* victim, Player* shooter) {
  if (g == nullptr || victim == nullptr) return;
  // Only tells the others: the send does not come back to the host, so the hit must be applied to
  // the host's own players elsewhere.
  NetMsgHit m{{g->selfId, kNetMsgHit}, victim->netId, shooter != nullptr ? shooter->netId : 0,
              NetSpawnPoint(g)};
  Send(g, 0, &m, sizeof m);
}

void NetRespawn(Game* g, Player* local) {
  if (g == nullptr || local == nullptr) return;
  if (g->isHost) {
    local->Respawn(1);
  } else {
    // The same wait as at set-up: PollNetwork repeats the request until a reply clears
    // waitingForServer.
    SendHeader(g, 0, kNetMsgSpawnRequest);
    Records().spawnAskedMs = Now();
    local->Respawn(0);
    local->invulnerable = 1;
    g->waitingForServer = 1;
  }
  // Sent by host and client alike; each peer counts one hit against the sender's slot, while the
  // sender's own count is not touched here.
  SendHeader(g, 0, kNetMsgPlayerOut);
}

NetMsgSettingsReply MakeNetSettingsReply(const Game* g) {
  NetMsgSettingsReply m{};
  m.header = {g->selfId, kNetMsgSettingsReply};
  m.level = g->level;
  m.scoreLimit = g->scoreLimit;
  // A mode outside the known range is sent as ModeNone, so the client does not receive a number it
  // cannot use.
  m.mode = g->mode >= ModeCaptureTheFlag && g->mode <= ModeFreeForAll ? g->mode : ModeNone;
  m.zero = 0;
  return m;
}
