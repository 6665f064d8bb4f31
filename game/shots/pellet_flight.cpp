// One frame of a pellet's flight and what it hits: a player (a hit decided on
// the host or the single computer) or the level (a splat).
#include <cmath>

#include "engine/mesh.h"
#include "engine/rand.h"
#include "engine/ray.h"
#include "engine/ray_hit.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/timer.h"
#include "game/level/collision.h"
#include "game/level/level_map.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/match_log.h"
#include "game/match/network_branches.h"
#include "game/media/sound_bank.h"
#include "game/players/player.h"
#include "game/rules/flag.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "host/text1251.h"

namespace {
constexpr float kDropPerSecond = 4.9f;
constexpr float kReachFactor = 1.5f;
constexpr int kBodyHitSounds = 3;
constexpr int kGroundHitFirst = 3;
constexpr int kGroundHitSounds = 4;
constexpr int kMaxAncestors = 4;
constexpr float kSplatAim = 20.0f;

Vec3 CameraPosition(const Game* g) {
  // Without a camera, distances are measured from the world origin.
  return g->camera != nullptr ? g->camera->WorldPosition() : Vec3(0, 0, 0);
}

void PlayHitOut(const Game* g, const Vec3& at) {
  if (MatchSoundBank* sounds = GetMatchSounds()) {
    sounds->ShuffleCursor(MatchSoundHitOut);
    sounds->PlayNext(MatchSoundHitOut, 0, DistanceVolume(CameraPosition(g), at));
  }
}

// Slot of a player in the match, -1 when not found.
int SlotOf(const Game* g, const Player* p) {
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i)
    if (g->players[i] == p) return i;
  // The roster functions accept -1: CountHit ignores it and SlotName gives the name for nobody.
  return -1;
}

// A hit on a player, decided on the host or the single computer.
void ScoreHit(Game* g, Player* shooter, Player* victim, const Vec3& at) {
  const int s = SlotOf(g, shooter), v = SlotOf(g, victim);
  const std::int32_t elapsed = std::int32_t(TimerMs()) - g->createdAt;
  // In this mode everyone is a target whatever the team, and no ticker line is added.
  if (g->mode == ModeFreeForAll) {
    CountHit(s, 1);
    CountHit(v, 0);
    PlayHitOut(g, victim->BodyPosition());
  } else if (victim->team == shooter->team) {
    // Player teams are 1 and 2 while the ticker and roster use 0 and 1, hence the subtraction. A
    // hit on a clan mate is only reported: it returns before anything is counted, sent or killed.
    AddMessage(elapsed, shooter->team - 1, W1251F("Игрок %s попал в члена своего клана"), SlotName(s));
    return;
  } else {
    CountHit(s, 1);
    CountHit(v, 0);
    // The carrier holds the other side's flag: a red victim (team 1) gives 2 - 1 = 1, the blue
    // flag text, and a blue one (team 2) gives 0, the red. The flag state is read here, before
    // KillPlayer runs.
    const char* text = victim->carrying ? LostFlag(SlotName(v), 2 - victim->team)
                                        : HitMessage(SlotName(s), SlotName(v));
    AddMessageText(elapsed, shooter->team - 1, text);
    PlayHitOut(g, at);
  }
  if (g->isHost) NetSendHit(g, victim, shooter);
  KillPlayer(victim);
}

// The first vertex of the hit face in world space: through the node's local
// matrix, then the world matrices of at most four ancestors, plus the
// node's position.
Vec3 FaceTarget(const MeshNode* node, const Face& face) {
  Vec3 p = face.vertices[0]->position.Transform(node->local);
  int n = 0;
  for (const SceneNode* a = node->parent; a != nullptr && n < kMaxAncestors; a = a->parent, ++n)
    p = p.Transform(a->world);
  return p + node->position;
}

void LeaveSplat(Game* g, Bullet* b, MeshNode* node, Face* face, const Vec3& at) {
  // Played before the checks below, so the impact is heard even where no splat can be placed.
  // Ground sounds are entries 3 to 6 of the bank; body hits use 0 to 2.
  if (MatchSoundBank* sounds = GetMatchSounds())
    sounds->PlayAt(MatchSoundHits, kGroundHitFirst + Rand() % kGroundHitSounds, 0,
                   DistanceVolume(CameraPosition(g), at));
  // The normal needs three vertices.
  if (node->mesh == nullptr || face == nullptr || face->count < 3) return;
  node->mesh->ComputeNormals();
  Vec3 normal;
  TriangleNormal(normal, face->vertices[0]->position, face->vertices[1]->position,
                 face->vertices[2]->position);
  normal.Normalize();
  face->normal = normal;
  const Vec3 target = FaceTarget(node, *face);
  const Player* owner = b->shooter != nullptr ? b->shooter->owner : nullptr;
  Splat* s = AllocSplat(SplatPool(owner != nullptr && owner->team == 1 ? 0 : 1));
  // AllocSplat returned the entry with time 0, so leaving here keeps it free.
  if (s->object == nullptr) return;
  s->object->position = at;
  const Vec3 up = normal * kSplatAim;
  LookAt(&s->object->local, &at, &target, &up);
  // The normal has length 1, so the plane is lifted one unit off the surface and does not coincide
  // with it.
  s->object->position += normal;
  if (g->map != nullptr && g->map->scene != nullptr) s->object->AttachTo(g->map->scene);
  // The stamp marks the entry as taken and starts its lifetime.
  s->time = TimerMs();
}
}  // namespace

void UpdateBullet(Bullet* b) {
  // Pool entries that are not in flight have startTime 0, so the whole pool can be passed through
  // here.
  if (b == nullptr || b->startTime == 0 || b->shooter == nullptr || b->shooter->game == nullptr) {
    FreeBullet(b);
    return;
  }
  Game* g = b->shooter->game;
  Player* shooter = b->shooter->owner;
  b->prevTime = b->lastTime;
  b->lastTime = TimerMs();
  // A frame of 20 ms gives 0.02, which moves a pellet of speed 2000 by 40 units before the drop.
  // lastTime must hold the launch time before the first update, or this step would cover far too
  // long a span.
  const float t = float(b->lastTime - b->prevTime) * 0.001f;
  const Vec3 from = b->position;
  b->step = b->direction * (t * b->speed);
  // The drop grows each frame and is taken off the step as a displacement, so the path bends down
  // more and more.
  b->drop.y += kDropPerSecond * t;
  b->step -= b->drop;
  b->position += b->step;
  if (b->object != nullptr) b->object->position = b->position;

  const Vec3 path = b->position - from;
  const float length = Length(path);
  RayHit hit;
  Ray ray{Vec3(0, 0, 0), from, NormalizeOrZero(path)};
  if (!SweepTest(&hit, nullptr, &ray, length * kReachFactor, kSweepPellet, W1251("НЕВАЖНО"))) return;
  // The sweep looks 1.5 times the path ahead, but only hits within the path count. With a path of
  // 40 it searches to 60; a surface at 50 is left for a later frame.
  if (Length(ray.hit - from) > length) return;
  // The pellet flies on through its own shooter's mesh.
  if (shooter != nullptr && hit.node == shooter->mesh) return;

  bool hitPlayer = false;
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i) {
    Player* victim = g->players[i];
    if (victim == nullptr || victim->mesh != hit.node) continue;
    // Set even for protected or dead players: they stop the pellet, but no splat is left on them.
    hitPlayer = true;
    if (victim->protectionActive || victim->dead) break;
    MATCH_LOG(g, "HIT SOMEONE WITH PAINT");
    if (MatchSoundBank* sounds = GetMatchSounds())
      sounds->PlayAt(MatchSoundHits, Rand() % kBodyHitSounds, 0, DistanceVolume(CameraPosition(g), ray.hit));
    // A network client plays the sound and drops the pellet, but counts and kills nothing.
    if (g->isNetwork && !g->isHost) continue;  // the host decides
    if (shooter != nullptr) ScoreHit(g, shooter, victim, ray.hit);
    break;
  }
  if (!hitPlayer && hit.node != nullptr) LeaveSplat(g, b, hit.node, hit.face, ray.hit);
  // Freed last, because LeaveSplat still reads the shooter from it to choose the splat colour.
  FreeBullet(b);
}
