/*
 * Manages the fixed pools of pellets and splats, one pair for red and one for the rest. The Init
 * functions load the models, set up the shared materials and give each entry its scene node; the
 * Free functions undo this and must run before the next Init. In between, entries are handed out
 * and returned without allocating: a zero time stamp means free, and a full pool gives up its
 * oldest entry. The caller attaches the node and sets the stamp.
 */
#include "game/shots/pellets.h"

#include <cmath>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/scene/mesh_node.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "engine/timer.h"
#include "game/match/game.h"
#include "game/shots/shot_models.h"

namespace {
constexpr const char* kPelletModel = "graphics.dat/models/splot.3ds";
constexpr const char* kSplatModel = "bitmaps.dat/bitmaps/bullets/plane.3ds";
constexpr const char* kRedSplatTexture = "bitmaps.dat/bitmaps/bullets/sred1.tga";
constexpr const char* kBlueSplatTexture = "bitmaps.dat/bitmaps/bullets/sblue1.tga";
constexpr float kPelletScale = 0.025f;
constexpr float kSplatScale = 0.08f;
constexpr float kVolumePerUnit = 0.0005f;

Bullet g_pellets[2][kPelletsPerPool];
Splat g_splats[2][kSplatsPerPool];
ShotModels g_pelletModels;
ShotModels g_splatModels;

// Every face material of the node's mesh, each once.
template <class F>
void ForEachFaceMaterial(MeshNode* node, F f) {
  if (node == nullptr || node->mesh == nullptr) return;
  // The list ends with a null pointer and belongs to the caller, so it is deleted after use; the
  // materials themselves stay with the mesh.
  Material** materials = node->mesh->Materials();
  if (materials == nullptr) return;
  for (Material** m = materials; *m != nullptr; ++m) f(**m);
  delete[] materials;
}

// Age of an entry stamped at `time`; wraps like the millisecond clock.
std::uint32_t Age(std::uint32_t now, std::uint32_t time) { return now - time; }
}  // namespace

Bullet* PelletPool(int index) { return g_pellets[index == 0 ? 0 : 1]; }
Splat* SplatPool(int index) { return g_splats[index == 0 ? 0 : 1]; }

MeshNode* NewPelletNode(int kind) { return NewSharedNode(g_pelletModels.prototype[kind == 0 ? 0 : 1]); }
MeshNode* NewSplatNode(int kind) { return NewSharedNode(g_splatModels.prototype[kind == 0 ? 0 : 1]); }

void InitBullets() {
  // Prototype kind 0 is the second model's mesh, kind 1 the first's.
  g_pelletModels.Load(kPelletModel, "./", kPelletScale);
  // The models must be loaded first, since the nodes are made from their prototypes.
  for (int i = 0; i < kPelletsPerPool; ++i) {
    g_pellets[0][i].object = NewPelletNode(0);
    g_pellets[1][i].object = NewPelletNode(1);
  }
  // Pellets of both teams look alike.
  for (MeshNode* proto : g_pelletModels.prototype) {
    // The nodes share the prototypes' meshes, so colouring the prototypes also reaches the pellets
    // made above.
    ForEachFaceMaterial(proto, [](Material& m) {
      m.colour[0] = 1.0f;
      m.colour[1] = 0.0f;
      m.colour[2] = 0.0f;
    });
  }
  for (auto& pool : g_pellets) {
    for (Bullet& b : pool) FreeBullet(&b);
  }
}

void FreeBullets() {
  for (auto& pool : g_pellets) {
    for (Bullet& b : pool) {
      // Detaches the node from the scene before it is deleted.
      FreeBullet(&b);
      DeleteSharedMeshNode(b.object);
      b.object = nullptr;
      b.speed = kIdlePelletSpeed;
    }
  }
  // Freed after all the nodes, which share the meshes of these models.
  g_pelletModels.Free();
}

void InitSplats() {
  Texture* red = LevelTextures().Get(kRedSplatTexture, 3);
  Texture* blue = LevelTextures().Get(kBlueSplatTexture, 3);
  // The red prototype is the second model's mesh, the blue one the first's.
  g_splatModels.Load(kSplatModel, "./", kSplatScale);
  Texture* textures[2] = {red, blue};
  // Index 0 is red and 1 is blue, matching the pool order, so the pool alone decides a splat's
  // colour.
  for (int k = 0; k < 2; ++k) {
    Texture* t = textures[k];
    ForEachFaceMaterial(g_splatModels.prototype[k], [t](Material& m) {
      m.SetShading(kShadingNone);
      m.SetTransparency(0);
      m.SetBlend(4, 5);
      m.flags |= kMaterialTwoSided;
      m.texture = t;
    });
  }
  // The pools outlive matches: every splat starts free.
  for (int i = 0; i < kSplatsPerPool; ++i) {
    // Overwrites the old node pointer without deleting it, so FreeSplats must have run since the
    // last InitSplats.
    g_splats[0][i] = Splat{NewSplatNode(0), 0};
    g_splats[1][i] = Splat{NewSplatNode(1), 0};
  }
}

void FreeSplats() {
  for (auto& pool : g_splats) {
    for (Splat& s : pool) {
      if (s.object != nullptr) s.object->Detach();
      DeleteSharedMeshNode(s.object);
      s = Splat{};
    }
  }
  g_splatModels.Free();
}

Bullet* AllocBullet(Bullet* pool) {
  const std::uint32_t now = TimerMs();
  int oldest = 0;
  for (int i = 0; i < kPelletsPerPool; ++i) {
    // The entry still counts as free when returned; until the caller sets startTime, another call
    // returns the same one.
    if (pool[i].startTime == 0) return &pool[i];
    if (Age(now, pool[i].startTime) > Age(now, pool[oldest].startTime)) oldest = i;
  }
  FreeBullet(&pool[oldest]);
  return &pool[oldest];
}

void FreeBullet(Bullet* b) {
  if (b == nullptr) return;
  // The node is kept across the reset, because it belongs to the pool entry for the whole match
  // and is reused by the next shot.
  MeshNode* object = b->object;
  if (object != nullptr) object->Detach();
  *b = Bullet{};
  // A freed pellet has speed 0, not the default of the record, so a shot must set its speed.
  b->speed = 0.0f;
  b->object = object;
}

Splat* AllocSplat(Splat* pool) {
  const std::uint32_t now = TimerMs();
  int oldest = 0;
  for (int i = 0; i < kSplatsPerPool; ++i) {
    if (pool[i].time == 0) return &pool[i];
    if (Age(now, pool[i].time) > Age(now, pool[oldest].time)) oldest = i;
  }
  Splat& s = pool[oldest];
  // Only the stamp and the scene link are cleared; position and orientation stay from the last use
  // until the caller sets them.
  s.time = 0;
  if (s.object != nullptr) s.object->Detach();
  return &s;
}

void ExpireSplats(Splat* pool) {
  const std::uint32_t now = TimerMs();
  for (int i = 0; i < kSplatsPerPool; ++i) {
    Splat& s = pool[i];
    // A splat goes at exactly 30000 ms; one aged 29999 ms stays.
    if (s.time == 0 || Age(now, s.time) < kSplatLifeMs) continue;
    if (s.object != nullptr) s.object->Detach();
    s.time = 0;
  }
}

void SetMeshTexture(MeshNode* node, Texture* texture, int slot) {
  if (node == nullptr || node->mesh == nullptr) return;
  Mesh* mesh = node->mesh;
  // Materials belong to the mesh, so other nodes sharing that mesh change as well. A material used
  // by several faces is simply set again.
  for (int i = 0; i < mesh->faceCount; ++i) {
    Material* m = mesh->faces[i].material;
    if (m == nullptr) continue;
    (slot == 0 ? m->texture : m->texture2) = texture;
  }
}

float DistanceVolume(const Vec3& listener, const Vec3& source) {
  const float d = Length(listener - source) * kVolumePerUnit;
  // At 500 units d is 0.25 and the volume 0.75; the clamp keeps it from going negative farther
  // out.
  return 1.0f - (d < 1.0f ? d : 1.0f);
}
