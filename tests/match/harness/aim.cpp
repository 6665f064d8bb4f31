/*
 * Puts the shooter at the first of 24 spots around the target from which a test ray meets the
 * target's mesh, turns and pitches the shooter, then fires once. Spots are tried without moving
 * anyone: position, heading and pitch are written only after a clear one is found, and they stay
 * changed whatever the shot returns. Each ray test lends the players' meshes to the collision code
 * for one sweep and takes them back.
 */
#include "tests/match/harness/aim.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/mesh.h"
#include "engine/ray.h"
#include "engine/ray_hit.h"
#include "engine/scene/mesh_node.h"
#include "game/level/collision.h"
#include "game/match/game.h"
#include "game/players/player.h"
#include "host/text1251.h"

namespace {

constexpr int kDirections = 8;
constexpr float kDistances[] = {60.0f, 100.0f, 40.0f};
constexpr float kMuzzleHeight = 19.0f;   // as the player's shot starts
constexpr float kMuzzleForward = 5.0f;
constexpr float kShotElevation = 8.0f;   // degrees the shot rises over the view
constexpr float kRadToDeg = 57.29578f;

// The middle of the target's body in the world.
Vec3 BodyCentre(const Player* p) {
  Vec3 c = p->body->position;
  if (p->mesh != nullptr && p->mesh->mesh != nullptr) c.y += 0.5f * (p->mesh->mesh->boundsMin.y + p->mesh->mesh->boundsMax.y);
  return c;
}

// True when a pellet ray from `from` to `to` meets the target's mesh first.
bool ClearShot(Game* g, const Player* shooter, const Player* target, const Vec3& from, const Vec3& to) {
  // The shooter's own mesh is left out so that it cannot stop the ray; another player in the way
  // can, and that rules the spot out.
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i) {
    const Player* p = g->players[i];
    SetCollisionExtra(i, p != nullptr && p != shooter ? p->mesh : nullptr);
  }
  RayHit hit;
  Ray ray{Vec3(0, 0, 0), from, NormalizeOrZero(to - from)};
  const bool met = SweepTest(&hit, nullptr, &ray, Length(to - from), kSweepPellet, W1251("НЕВАЖНО")) != 0;
  for (int i = 0; i < g->numPlayers && i < kMaxPlayers; ++i) ClearCollisionExtra(i);
  return met && hit.node == target->mesh;
}

}  // namespace

bool AimAndFire(Game* g, Player* shooter, Player* target, int attempt) {
  if (g == nullptr || shooter == nullptr || target == nullptr || shooter->body == nullptr ||
      target->body == nullptr || target->mesh == nullptr)
    return false;
  const Vec3 goal = BodyCentre(target);
  const Vec3 foot = target->body->position;
  // With attempt 3 the directions run 3 to 7, then 0 to 2, first at distance 60, then 100, then
  // 40.
  for (int k = 0; k < kDirections * int(std::size(kDistances)); ++k) {
    const int turn = (attempt + k) % kDirections;
    const float distance = kDistances[(k / kDirections) % int(std::size(kDistances))];
    const float a = float(turn) * 6.2831853f / float(kDirections);
    const Vec3 away(std::cos(a), 0.0f, std::sin(a));
    const Vec3 stand = foot + away * distance;
    const Vec3 muzzle = stand + Vec3(0.0f, kMuzzleHeight, 0.0f) - away * kMuzzleForward;
    if (!ClearShot(g, shooter, target, muzzle, goal)) continue;
    shooter->body->position = stand;
    FaceTowards(shooter->body, Vec3(foot.x, stand.y, foot.z));
    const Vec3 d = goal - muzzle;
    const float level = std::sqrt(d.x * d.x + d.z * d.z);
    const float elevation = std::atan2(d.y, level) * kRadToDeg;
    // A larger pitch looks lower. For a target 10 below the muzzle at level distance 55 the
    // elevation is about -10.3, so the pitch becomes 18.3 and the 8 degrees of rise cancel out.
    shooter->pitch = std::clamp(kShotElevation - elevation, -kMaxPitch, kMaxPitch);
    return Player::Fire(shooter->shooter) == 1;
  }
  return false;
}
