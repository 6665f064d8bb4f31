// Paint pellets: a fixed pool of flying Bullet records per team, flown every
// frame with a crude drop and tested against the level and the players; and
// splats, textured planes stuck to the level where a pellet landed. The pools
// live for the whole program; their scene objects are made per match and
// share four prototype meshes.
#pragma once
#include <cstdint>

#include "engine/math/vec3.h"

class MeshNode;
class Shooter;
class Texture;

inline constexpr int kPelletsPerPool = 40;
inline constexpr int kSplatsPerPool = 32;
inline constexpr std::uint32_t kPelletLifeMs = 10000;
inline constexpr std::uint32_t kSplatLifeMs = 30000;
inline constexpr float kPelletSpeed = 2000.0f;
inline constexpr float kIdlePelletSpeed = 50.0f;

struct Bullet {
  Shooter* shooter = nullptr;
  Vec3 position{0.0f, 0.0f, 0.0f};
  Vec3 direction{0.0f, 0.0f, 0.0f};  // unit, set by the shot
  Vec3 step{0.0f, 0.0f, 0.0f};       // displacement of the last frame
  Vec3 drop{0.0f, 0.0f, 0.0f};       // accumulated fall (y only)
  std::uint32_t lastTime = 0;
  std::uint32_t prevTime = 0;
  std::uint32_t startTime = 0;  // 0: free
  float speed = kIdlePelletSpeed;
  MeshNode* object = nullptr;  // owned for the whole match
};

struct Splat {
  MeshNode* object = nullptr;
  std::uint32_t time = 0;  // 0: free
};

// The pools: [0] shots of team 1 (red), [1] all others.
Bullet* PelletPool(int index);
Splat* SplatPool(int index);
// The pool of a shooter's team.
inline int PoolOfTeam(int team) { return team == 1 ? 0 : 1; }

// Per match: the pellet models, prototypes and pool objects (and their
// release); the splat textures, models, prototypes and pool objects. A model
// without a first mesh object leaves its pieces out (null objects).
void InitBullets();
void FreeBullets();
void InitSplats();
void FreeSplats();

// A free entry, else the oldest one (lowest index on equal ages), freed first.
Bullet* AllocBullet(Bullet* pool);
// Detaches the object and clears every field but the object.
void FreeBullet(Bullet* b);
// One flight step of a flying pellet with its hit handling.
void UpdateBullet(Bullet* b);
// A free entry, else the oldest, its time cleared and its object detached.
Splat* AllocSplat(Splat* pool);
// Removes every splat placed kSplatLifeMs or more ago.
void ExpireSplats(Splat* pool);

// A new node sharing prototype 0 (kind 0) or 1 (any other kind) of the
// pellets / the splats, with its position, orientation, scale and local
// matrix. Null when that prototype is missing.
MeshNode* NewPelletNode(int kind);
MeshNode* NewSplatNode(int kind);
// Deletes a node made by the two above; the shared mesh survives.
void DeleteSharedMeshNode(MeshNode* node);
// The texture into slot 0 (texture) or 1 (texture2) of the material of every
// face of the node's mesh.
void SetMeshTexture(MeshNode* node, Texture* texture, int slot);
// 1 - min(1, |listener - source| x 0.0005): silent from 2000 units on.
float DistanceVolume(const Vec3& listener, const Vec3& source);
