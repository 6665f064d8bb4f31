/*
 * Sets up, refills, respawns and tears down a match participant, and turns a shot or a mouse
 * offset into numbers. Respawn picks a place, calls Reset and only then starts protection, because
 * Reset clears it. Fire works on a Shooter, takes a round from its owner and launches a pellet,
 * using the pitch that UpdateLook keeps for the local player. Player and Shooter each hold the
 * match pointer, and DetachNodes clears both.
 */
#include "game/players/player.h"

#include <cmath>

#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/timer.h"
#include "game/level/level_map.h"
#include "game/match/game.h"
#include "game/match/game_mode.h"
#include "game/match/network_branches.h"
#include "game/media/animation_queue.h"
#include "game/media/sound_bank.h"
#include "game/rules/flag.h"
#include "game/shots/pellets.h"
#include "game/shots/shot_models.h"
#include "host/rand15.h"

// Indexed by BodyAnimation, so the order here must match it: AnimWalk is 3 and plays frames 58 to
// 67, both ends included.
const AnimationRange BodyAnimationRanges[kBodyAnimations] = {
    {0, 31},    {32, 47},   {48, 57},   {58, 67},   {68, 79},   {80, 91},
    {92, 101},  {102, 107}, {108, 113}, {114, 119}, {120, 125}, {126, 131},
    {132, 137}, {138, 169}, {170, 185}, {186, 195}, {196, 205}, {206, 215},
    {216, 225}, {226, 235}, {236, 239}, {240, 243}, {244, 259}, {260, 269},
};

namespace {
constexpr float kMuzzleHeight = 19.0f;
constexpr float kMuzzleForward = 5.0f;
constexpr float kShotElevation = 8.0f;  // degrees above the view
constexpr float kDegToRad = 0.017453292f;
constexpr float kNoPlayerDistance = 999999.0f;
constexpr float kRespawnLift = 0.125f * 4.0f;  // of the body height: half of it
// Must equal kBrainStart in bot.h, which is not included here.
constexpr int kBotBrainStart = 0;

// Height of the bounding box of a player's mesh, 0 without one.
float MeshHeight(const Player* p) {
  if (p == nullptr || p->mesh == nullptr || p->mesh->mesh == nullptr) return 0.0f;
  const Mesh* m = p->mesh->mesh;
  return m->boundsMax.y - m->boundsMin.y;
}

Vec3 Row(const Matrix4& m, int r) { return Vec3(m.m[r * 4], m.m[r * 4 + 1], m.m[r * 4 + 2]); }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

void Shooter::Update() {
  if (owner != nullptr && owner->kind == PlayerLocal && game != nullptr) {
    if (owner->magazine != 0) {
      game->emptyBlink = 0;
      game->emptyBlinkTime = 0;
    } else if (!game->emptyBlink) {
      // Stamped only when the notice starts, so the time runs from the first empty frame; a round
      // in the magazine clears it.
      game->emptyBlinkTime = std::int32_t(TimerMs());
      game->emptyBlink = 1;
    }
  }
  fired = 0;
}

Player::Player(Game* game_, int team_) : game(game_), team(team_) {
  thisTime = prevTime = createdAt = lookTime = TimerMs();
  rotation.SetIdentity();
  shooter = new Shooter(game, this);
}

Player::~Player() {
  // The nodes leave the scene before anything is deleted. The name tag is only detached; this
  // destructor does not delete it.
  DetachNodes();
  delete body;
  FreeOwnModel(model);  // with the mesh node
  delete queue;
  delete shooter;
}

void Player::DetachNodes() {
  if (body != nullptr) body->Detach();
  if (mesh != nullptr) mesh->Detach();
  if (nameTag != nullptr) nameTag->Detach();
  game = nullptr;
  if (shooter != nullptr) shooter->game = nullptr;
}

float Player::HalfHeight() const { return MeshHeight(this) * 0.5f; }

Vec3 Player::BodyPosition() const { return body != nullptr ? body->position : Vec3(0, 0, 0); }

void Player::ReloadMagazine() {
  // Rounds move from reserve to magazine, no more than the reserve holds: capacity 20, magazine
  // 15, reserve 3 gives n 5, cut to 3, so 18 and 0. A magazine above capacity makes n negative,
  // and the clamp to 0 stops rounds flowing back.
  int n = capacity - magazine;
  if (reserve < n) n = reserve;
  if (n < 0) n = 0;
  magazine += n;
  reserve -= n;
}

void Player::Reset() {
  magazine = capacity;
  reserve = capacity;
  running = crouching = 0;
  wantedAnim = AnimStart;
  // The flag goes home before the pointer is cleared below, otherwise it would keep naming this
  // player as its carrier.
  if (carrying && carriedFlag != nullptr) {
    carriedFlag->ReturnToBase();
    carriedFlag->carrier = nullptr;
    carriedFlag->carried = 0;
  }
  carrying = 0;
  carriedFlag = nullptr;
  botTarget = nullptr;
  if (kind == PlayerBot) brainState = kBotBrainStart;
  falling = 0;
  dead = 0;
  protectionActive = 0;
  invulnerable = 0;
  protectionCounter = -99;
}

void Player::Respawn(int protect) {
  if (game == nullptr || game->map == nullptr || body == nullptr) return;
  const Map& map = *game->map;
  const Vec3* candidates = map.ffaSpawns;
  if (game->mode != ModeFreeForAll) candidates = team == 1 ? &map.teamSpawns[4] : &map.teamSpawns[0];
  const int count = game->mode == ModeFreeForAll ? 8 : 4;

  int chosen = 0;
  float best = 0.0f;
  // Each candidate is scored by its closest other player and the highest score wins: 50, 200 and
  // 200 choose the second, since a tie keeps the earlier one. With nobody else placed, all score
  // kNoPlayerDistance and the first is taken.
  for (int c = 0; c < count; ++c) {
    float nearest = kNoPlayerDistance;
    for (int i = 0; i < game->numPlayers && i < kMaxPlayers; ++i) {
      const Player* other = game->players[i];
      if (other == nullptr || other == this || other->body == nullptr) continue;
      const float d = Length(candidates[c] - other->body->position);
      if (d < nearest) nearest = d;
    }
    if (nearest > best) {
      best = nearest;
      chosen = c;
    }
  }

  Vec3 p = candidates[chosen];
  p.y += MeshHeight(game->players[0]) * kRespawnLift;
  body->position = p;
  if (mesh != nullptr) mesh->position = Vec3(0, 0, 0);
  // GuardTunnelling measures from here; left at the old place, the jump could be checked as one
  // long move and undone.
  startPosition = p;
  Reset();
  if (protect) {
    protectionStart = TimerMs();
    protectionCounter = kProtectionSteps;
    protectionActive = 1;
    if (mesh != nullptr) mesh->flags |= kNodeHidden;
    invulnerable = 1;
  }
}

int Player::Fire(Shooter* s) {
  if (s == nullptr || s->owner == nullptr || s->game == nullptr) return 0;
  Player* p = s->owner;
  Game* game = s->game;
  // Set even when no pellet leaves, for an observer or an empty magazine; Shooter::Update clears
  // it.
  s->fired = 1;
  if (p->kind == PlayerLocal) {
    if (p->observer) return 0;
    if (game->isNetwork) NetSendFire(game);
  }
  const Vec3 at = p->BodyPosition();
  const float volume =
      game->camera != nullptr ? DistanceVolume(game->camera->WorldPosition(), at) : 1.0f;
  MatchSoundBank* sounds = GetMatchSounds();
  if (p->magazine <= 0) {
    if (sounds != nullptr) sounds->PlayAt(MatchSoundGun, 0, 0, volume);
    return 0;
  }
  if (sounds != nullptr) sounds->PlayAt(MatchSoundGun, 1, 0, volume);
  --p->magazine;
  if (p->kind == PlayerLocal) game->emptyBlink = 0;

  Bullet* b = AllocBullet(PelletPool(PoolOfTeam(p->team)));
  const Matrix4& r = p->body != nullptr ? p->body->local : p->rotation;
  const Vec3 forward = Row(r, 0).Negated();
  float elevation;
  if (p->kind == PlayerBot) {
    const float dy = p->aimPoint.y - at.y;
    const float d = Length(p->aimPoint - at);
    const float s = dy < 0.0f ? -1.0f : 1.0f;
    const float term = (dy != 0.0f && d != 0.0f) ? s * std::sin(std::fabs(dy) / d) : 0.0f;
    elevation = -(term + float(host::Rand15() % 6));
  } else {
    // Pitch is positive downwards: 0 shoots 8 degrees up, 8 shoots level and 60 shoots 52 down.
    elevation = kShotElevation - p->pitch;
  }
  const float e = elevation * kDegToRad;
  const std::uint32_t now = TimerMs();
  b->shooter = s;
  b->position = at + Vec3(0.0f, kMuzzleHeight, 0.0f) + forward * kMuzzleForward;
  b->direction = NormalizeOrZero(forward * std::cos(e) + Vec3(0.0f, std::sin(e), 0.0f));
  b->startTime = b->lastTime = b->prevTime = now;
  b->speed = kPelletSpeed;
  b->step = b->drop = Vec3(0, 0, 0);
  if (b->object != nullptr) {
    b->object->position = b->position;
    if (game->map != nullptr && game->map->scene != nullptr) b->object->AttachTo(game->map->scene);
  }
  return 1;
}

void FaceTowards(SceneNode* node, const Vec3& point) {
  if (node == nullptr) return;
  const Vec3 back = NormalizeOrZero(node->position - point);
  // The backward row turned a quarter in the horizontal plane: back (1, 0, 0) gives right (0, 0,
  // -1). A point straight above or below leaves it zero.
  const Vec3 right = NormalizeOrZero(Vec3(back.z, 0.0f, -back.x));
  node->local.SetRows(back, Vec3(0.0f, 1.0f, 0.0f), right);
}

Vec3 NormalizeOrZero(const Vec3& v) {
  const float len = Length(v);
  if (!(len > 0.0f) || !std::isfinite(len)) return Vec3(0.0f, 0.0f, 0.0f);
  return v * (1.0f / len);
}

void UpdateLook(Player* p, const LookInput& in) {
  // Only magnitudes are filtered; the caller takes the yaw direction from the sign of dx. The
  // input is averaged with the previous frame's, and the step then covers half the remaining gap:
  // from rest, dx 90 at sensitivity 1 gives an input of about 0.5 and a yaw step of 0.25. The
  // factor 4 makes dy reach the cap at 45 pixels, dx at 180.
  const float ax = std::fmin(float(std::abs(in.dx)), 180.0f);
  const float ay = std::fmin(float(std::abs(4 * in.dy)), 180.0f);
  const float yawInput = (ax + p->lastMouseX) * 0.5f * 0.011111111f * in.sensitivity;
  const float pitchInput = (ay + p->lastMouseY) * 0.5f * in.sensitivity * in.ts;
  p->lastMouseX = ax;
  p->lastMouseY = ay;
  p->mouseYawStep += (yawInput - p->mouseYawStep) * 0.5f;
  p->mousePitchStep += (pitchInput - p->mousePitchStep) * 0.5f;
  p->keyYawStep += (in.ts * 0.15f - p->keyYawStep) * 0.5f;
  p->keyPitchStep += (in.ts * 8.65f - p->keyPitchStep) * 0.5f;

  if (in.dy > 0) p->pitch += p->mousePitchStep;
  if (in.lookUp) p->pitch -= p->keyPitchStep;
  if (in.dy < 0) p->pitch -= p->mousePitchStep;
  if (in.lookDown) p->pitch += p->keyPitchStep;
  p->pitch = Clamp(p->pitch, -kMaxPitch, kMaxPitch);
}
