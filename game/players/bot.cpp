/*
 * Builds computer players and steers them. addbot loads a body, fills the next free slot and sets
 * the timers and path place that Player::UpdateBot later works from. An UpdateBot call picks walk
 * or run, moves the body against the level, advances along the waypoint path, respawns a stuck bot
 * and last looks for enemies to shoot. BotMayTarget decides who counts as an enemy, BotSeesEnemy
 * whether a sight line reaches him. The sight tests need the players' meshes in the collision
 * list, so UpdateBot adds them first and takes them out afterwards.
 */
#include "game/players/bot.h"

#include <cstdio>
#include <string>

#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/ray.h"
#include "engine/ray_hit.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "engine/timer.h"
#include "game/hud/game_fonts.h"
#include "game/hud/name_tags.h"
#include "game/level/collision.h"
#include "game/level/level_map.h"
#include "game/level/waypoint_walk.h"
#include "game/level/waypoints.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/match_log.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"
#include "game/players/bot_setup.h"
#include "game/players/player.h"
#include "game/records/record_layouts.h"
#include "game/records/record_table.h"
#include "game/records/record_tables.h"
#include "game/rules/message_ticker.h"
#include "game/rules/roster.h"
#include "game/shots/pellets.h"
#include "game/shots/shot_models.h"
#include "host/rand15.h"
#include "host/text1251.h"

namespace {
constexpr const char* kBodyDirectories[4] = {
    "graphics.dat/models/male1/", "graphics.dat/models/male2/", "graphics.dat/models/female1/",
    "graphics.dat/models/female2/"};
constexpr int kFemale1 = 2;  // its mesh faces a quarter turn off
constexpr const char* kBotTextureDirectory = "graphics.dat/bitmaps/skins/";
constexpr const char* kRedSkin = "ared.jpg";
constexpr const char* kBlueSkin = "ablue.jpg";
constexpr float kWeldStep = 0.0001f;
constexpr float kFacingReach = 200.0f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kRunFactor = 2.5f;
// Divides the period while running, so for the same roll a bot walks four times as long as it
// runs.
constexpr int kRunQuarter = 4;

const Vec3 kRedTag(0.9f, 0.4f, 0.4f);
const Vec3 kBlueTag(0.4f, 0.4f, 0.9f);
const Vec3 kPresidentTag(1.0f, 1.0f, 1.0f);

Vec3 Row(const Matrix4& m, int r) { return Vec3(m.m[r * 4], m.m[r * 4 + 1], m.m[r * 4 + 2]); }

// The body model of a bot's profile: its model byte, 0 for no profile or a
// byte outside the four bodies.
int BodyOfProfile(std::int32_t profile) {
  const PlayerProfile* p = GetPlayerProfiles().Get(profile);
  // The byte is read as signed: 200 becomes -56, fails the range test below and gives body 0.
  const int model = p != nullptr ? int(static_cast<std::int8_t>(p->bodyModel)) : 0;
  return model >= 0 && model < 4 ? model : 0;
}

// The current point of the bot's path at the bot's own height; false
// without a walkable point.
bool WaypointTarget(const Player* bot, Vec3* target) {
  const WaypointSet& set = GetWaypointSet();
  const BotPath& w = bot->waypoints;
  // Both indices are tested against the loaded counts and against the array limits, so a bad count
  // cannot lead outside the arrays.
  if (w.path < 0 || w.path >= set.pathCount || w.path >= kMaxWaypointPaths) return false;
  const WaypointPath& path = set.paths[w.path];
  if (w.point < 0 || w.point >= path.pointCount || w.point >= kMaxWaypointPoints) return false;
  const Vec3& p = path.points[w.point];
  *target = Vec3(p.x, bot->body->position.y, p.z);
  return true;
}

// On to the next point, facing it.
void NextWaypoint(Player* bot) {
  bot->waypoints.position = bot->body->position;
  StepWaypoint(&GetWaypointSet(), &bot->waypoints);
  Vec3 target;
  if (WaypointTarget(bot, &target)) FaceTowards(bot->body, target);
}

// Turns towards the enemy at the height of the bot's last position and
// shoots at him.
void ShootAt(Player* bot, const Player* enemy) {
  const Vec3 at = enemy->BodyPosition();
  // The aim point keeps the enemy's real height; only the turn below is levelled, so the body does
  // not tilt up or down.
  bot->aimPoint = at;
  FaceTowards(bot->body, Vec3(at.x, bot->endPosition.y, at.z));
  bot->Fire();
}
}  // namespace

// Sweeps a ray towards the enemy and accepts it only if it ends within kBotSightTolerance of him;
// a wall in between stops it short. Hitting nothing also counts as not seen, so the enemy's mesh
// must be in the collision list during the call. The ray starts kBotSightStart ahead because the
// bot's own mesh is in that list too.
bool BotSeesEnemy(const Vec3& from, const Vec3& enemy) {
  const Vec3 toward = enemy - from;
  const Vec3 direction = NormalizeOrZero(toward);
  Ray ray{Vec3(0, 0, 0), from + direction * kBotSightStart, direction};
  RayHit hit;
  if (!SweepTest(&hit, nullptr, &ray, Length(toward) * kBotSightReach, 0, W1251("НЕВАЖНО"))) return false;
  return Length(ray.hit - enemy) <= kBotSightTolerance;
}

// The null tests here let callers read the other player's body position without checking again.
bool BotMayTarget(const Game* game, const Player* bot, const Player* other) {
  if (other == nullptr || other == bot || other->body == nullptr) return false;
  return game->mode == ModeFreeForAll || other->team != bot->team;
}

void addbot(Game* game, int team, int role) {
  if (game == nullptr || game->players == nullptr || game->numPlayers >= kMaxPlayers) return;
  MATCH_LOG(game, "[addbot] - Adding Bot protocol");
  MATCH_LOG(game, "numPlayers: %i", game->numPlayers);
  const int slot = game->numPlayers;
  const std::int32_t profile = game->botProfiles[slot];
  const int body = BodyOfProfile(profile);
  const std::string directory = kBodyDirectories[body];

  // The body first: a bot without a mesh takes no slot, so its profile
  // counts no game.
  auto* model = new Model3DS((directory + "model.3ds").c_str(), kBotTextureDirectory);
  MeshNode* mesh = model->MeshObjectCount() > 0 ? model->MeshObjectAt(0) : nullptr;
  if (mesh == nullptr || mesh->mesh == nullptr) {
    MATCH_LOG(game, "[addbot] - no body in %smodel.3ds", directory.c_str());
    FreeOwnModel(model);
    return;
  }

  RosterSetSlot(slot, profile);
  // The match counts teams from 1 and the roster from 0: team 1 is stored as 0.
  RosterSetTeam(slot, team - 1);
  if (game->mode != ModeFreeForAll)
    AddMessageText(std::int32_t(TimerMs()) - game->createdAt, team - 1, JoinTeam(SlotName(slot), team - 1));

  auto* p = new Player(game, team);
  game->players[slot] = p;
  p->slot = slot;
  p->role = role;
  p->animModel =
      game->pvf != nullptr ? game->pvf->FindOrLoad((directory + "model.pvf").c_str(), game->log) : nullptr;
  p->model = model;
  mesh->mesh->Weld(kWeldStep);
  mesh->UpdateBounds();

  const Player* local = game->players[0];
  // Bots get the local player's magazine size; with a capacity of 30 they start with 30 loaded and
  // 30 in reserve.
  const std::int32_t capacity = local != nullptr ? local->capacity : MatchMagazineSize();
  p->magazine = p->capacity = p->reserve = capacity;
  MATCH_LOG(game, "[addbot] - Init Bot structure");
  p->body = new SceneNode;
  p->queue = new AnimationQueue;
  p->mesh = mesh;

  Texture* skin = SkinTextures().Get((directory + (team == 1 ? kRedSkin : kBlueSkin)).c_str(), 3);
  if (skin != nullptr) skin->ConvertTo(16);
  SetMeshTexture(mesh, skin, 0);

  mesh->position = Vec3(0, 0, 0);
  p->body->position = Vec3(0, 0, 0);
  mesh->local.Orthonormalise();
  p->body->local.Orthonormalise();
  p->Respawn(1);

  // The mesh hangs under the body, so moving the body carries it along and mesh->position is only
  // an offset.
  mesh->AttachTo(p->body);
  if (game->map != nullptr && game->map->scene != nullptr) p->body->AttachTo(game->map->scene);
  char name[32];
  std::snprintf(name, sizeof name, "BotPlayer%d", slot);
  mesh->name.Assign(name);

  p->queue->PushRange(BodyAnimationRanges[AnimStart].first, BodyAnimationRanges[AnimStart].last);
  p->kind = PlayerBot;

  if (game->nameTags != nullptr) {
    if (role == BotPresident) {
      game->nameTags->SetTag(slot, W1251F("ПРЕЗИДЕНТ"), GetFont(kFontNormal1), &kPresidentTag);
    } else {
      game->nameTags->SetTag(slot, SlotName(slot), GetFont(kFontNormal1), team == 1 ? &kRedTag : &kBlueTag);
    }
    p->nameTag = game->nameTags->TagObject(slot);
    if (p->nameTag != nullptr) p->nameTag->AttachTo(mesh);
  }

  MATCH_LOG(game, "[addbot] - Init bot brain");
  mesh->position = Vec3(0, 0, 0);
  // UpdateBot compares distances from endPosition, so it needs a real place before the first call.
  p->endPosition = p->body->position;
  const Vec3 eye(0, 0, 0);
  const Vec3 target = Row(p->body->local, 2) * kFacingReach;
  const Vec3 up(0.0f, -1.0f, 0.0f);
  LookAt(&mesh->local, &eye, &target, &up);
  // Must follow LookAt, which writes the mesh's matrix anew and would wipe out this turn.
  if (body == kFemale1) {
    Matrix4 turn;
    EulerMatrix(turn, 0.0f, -kHalfPi, 0.0f);
    mesh->local.Multiply(mesh->local, turn);
  }

  p->waypoints.position = p->body->position;
  PlaceOnNearestPathEnd(&GetWaypointSet(), &p->waypoints);

  const std::uint32_t now = TimerMs();
  p->fireInterval = kOtherFireInterval;
  p->lastShot = p->runToggleTime = p->waypointCheckTime = now;
  p->checkPosition = mesh->position;
  p->brainState = kBrainStart;
  p->Respawn(1);

  MATCH_LOG(game, "Bot placed at: %i", slot);
  MATCH_LOG(game, "[addbot] - Bot Loaded Successfully");
  // Raised last, so loops up to numPlayers do not reach the slot until the bot is complete.
  ++game->numPlayers;
  MATCH_LOG(game, "numPlayers incremented to: %i", game->numPlayers);
}

void Player::UpdateBot(float) {
  if (brainState == kBrainKilled) {
    dead = 1;
    body->Detach();
    return;
  }
  SceneRoot* level = game->map != nullptr ? game->map->scene : nullptr;
  if (level != nullptr && body->parent != level) body->AttachTo(level);

  const std::uint32_t now = TimerMs();
  std::uint32_t period = std::uint32_t(host::Rand15() % 3 + 1) * kBotRunPeriodMs;
  if (running) period /= kRunQuarter;
  // Unsigned subtraction stays right when the millisecond timer wraps: 5 - 4294967290 gives 11.
  if (now - runToggleTime >= period) {
    running = !running;
    runToggleTime = now;
  }
  // Scales the member in place, so stepSize must be set afresh before each call; otherwise running
  // would multiply it by 2.5, then 6.25 and so on.
  if (running) stepSize = stepSize * kRunFactor;

  backStep = Row(body->local, 0) * stepSize.x;
  upStep = Row(body->local, 1) * stepSize.y;
  rightStep = Row(body->local, 2) * stepSize.z;
  shooter->Update();
  // Copied before the state switch, so an animation chosen below becomes current only on the next
  // call.
  currentAnim = wantedAnim;

  switch (brainState) {
    case kBrainStart:
      brainState = kBrainWalk;
      break;
    case kBrainWalk:
      wantedAnim = running ? AnimRun : AnimWalk;
      move -= backStep;
      break;
    default:
      break;
  }

  fallAccumulator = falling ? fallAccumulator + 0.1f : 0.0f;
  if (!invulnerable) {
    // The fall speeds up by a tenth of a step per call: after three falling calls the drop is 1.3
    // times stepSize.y, on the ground 1.0 times.
    const Vec3 g(0.0f, -(fallAccumulator + 1.0f) * stepSize.y, 0.0f);
    move += g;
    body->position += move;
    if (CollideLevel() == 0) {
      move = move - g;
    }
    body->position += move;
    GuardTunnelling();
  }

  // The path: on to the next point once this one is passed, and every
  // second when the mesh's offset lay near the stored check position.
  Vec3 target;
  // A point counts as passed once the distance to it grows: 5.0 at the end of the last call and
  // 5.2 now moves the bot on. This works because endPosition is not updated until the end.
  if (WaypointTarget(this, &target) &&
      Length(body->position - target) > Length(endPosition - target))
    NextWaypoint(this);
  if (now - waypointCheckTime > kBotWaypointCheckMs) {
    if (mesh != nullptr && Length(mesh->position - checkPosition) < kBotWaypointCheckDistance)
      NextWaypoint(this);
    waypointCheckTime = now;
    checkPosition = body->position;
  }

  // Stuck: in the same place for too long.
  if (!frozen && !invulnerable) {
    const Vec3& at = body->position;
    // Exact comparison: the slightest movement restarts the clock. A stillSince of 0 means it has
    // not started yet.
    if (at.x != stillPosition.x || at.y != stillPosition.y || at.z != stillPosition.z) {
      stillPosition = at;
      stillSince = now;
    }
    if (stillSince != 0 && now - stillSince > kBotStillLimitMs) {
      Respawn(1);
      CountHit(slot, 0);
      // Restarts the clock even if the respawn point is the same place, which would otherwise
      // trigger another respawn on the next call.
      stillSince = now;
    }
  }

  // Look and fire: players' meshes join the collision list for the sight lines.
  const int count = game->numPlayers < kMaxPlayers ? game->numPlayers : kMaxPlayers;
  for (int i = 0; i < count; ++i) SetCollisionExtra(i, game->players[i] != nullptr ? game->players[i]->mesh : nullptr);
  const Vec3 own = body->position;
  // The quick look: near enemies in sight, once per fire interval (the
  // interval is looked at first: it spares the sight lines in between).
  for (int i = 0; i < count; ++i) {
    const Player* other = game->players[i];
    if (!BotMayTarget(game, this, other)) continue;
    if (Length(other->BodyPosition() - own) >= kBotQuickLookRange) continue;
    if (now - lastShot >= std::uint32_t(fireInterval) && BotSeesEnemy(own, other->BodyPosition())) {
      ShootAt(this, other);
      // Set inside the loop, so with a positive interval the quick look shoots at one enemy per
      // call, the first visible one in slot order.
      lastShot = now;
    }
  }
  // The sweep: every enemy in sight at any distance, every 2 to 4 seconds.
  if (now - lookTime > std::uint32_t(host::Rand15() % 3 + 2) * 1000u) {
    for (int i = 0; i < count; ++i) {
      const Player* other = game->players[i];
      if (!BotMayTarget(game, this, other) || other->observer) continue;
      if (BotSeesEnemy(own, other->BodyPosition())) ShootAt(this, other);
    }
    lookTime = now;
  }
  // Uses the same count as the loop that added the meshes, so each slot filled there is emptied
  // here.
  for (int i = 0; i < count; ++i) ClearCollisionExtra(i);

  endPosition = body->position;
}
