/*
 * Keeps the light computed for each mesh, so that a redraw can skip evaluating the lights. Begin
 * finds or makes a mesh's entry and empties it when something the light depends on has changed.
 * The lookups then return a stored colour only if position and normal still match; on a miss the
 * caller computes the light and stores it. Sweep ages entries by the frame number Begin last
 * wrote. Entry pointers stay valid until the entry is swept or cleared, because unordered_map does
 * not move its elements.
 */
#include "renderer/gl/mesh_light_cache.h"

#include <cstring>

namespace glr {

namespace {

// Frames a mesh may go undrawn before its entry is dropped.
constexpr std::uint64_t kIdleFrames = 120;

// Compares exactly, without a tolerance: the smallest movement of a light counts as a change, and
// a NaN field never matches, so such a mesh is lit again on each draw.
bool SameLight(const Light& a, const Light& b) {
  return a.kind == b.kind && a.position.x == b.position.x && a.position.y == b.position.y &&
         a.position.z == b.position.z && a.direction.x == b.direction.x &&
         a.direction.y == b.direction.y && a.direction.z == b.direction.z &&
         a.intensity == b.intensity && a.intensityOverRange == b.intensityOverRange &&
         a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b;
}

// Compares in list order, so the same lights in another order count as a change and cost a
// relight.
bool SameLights(const std::vector<Light>& a, const std::vector<Light>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameLight(a[i], b[i])) return false;
  return true;
}

bool SameAt(const float* a, const float* b) {
  for (int i = 0; i < 6; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

MeshLightCache::Entry* MeshLightCache::Begin(const void* key, std::size_t vertexCount,
                                             std::size_t faceCount, const M4& world,
                                             const LightSet& lights, Rgb ambient,
                                             std::uint64_t frame) {
  if (!key) return nullptr;
  const auto [it, added] = entries_.try_emplace(key);
  Entry& e = it->second;
  bool same = !added && e.vertices.size() == vertexCount && e.faces.size() == faceCount &&
              ambient.r == e.ambient.r &&
              ambient.g == e.ambient.g && ambient.b == e.ambient.b &&
              SameLights(lights.All(), e.lights);
  // The 16 matrix elements are compared only if the cheaper tests passed.
  for (int i = 0; same && i < 16; ++i) same = world.m[i] == e.world.m[i];
  if (!same) {
    e.world = world;
    e.lights = lights.All();
    e.ambient = ambient;
    e.vertices.assign(vertexCount, LitPoint{});
    e.faces.assign(faceCount, LitPoint{});
    // Counted across the whole cache and not reset by Clear, so a mesh dropped and added again
    // gets a number no earlier entry had. The first is 1, which leaves 0 to mean "no entry".
    e.generation = ++generations_;
  }
  e.lastFrame = frame;
  return &e;
}

const Rgb* MeshLightCache::Vertex(const Entry& e, int index, const float* p) {
  if (index < 0 || static_cast<std::size_t>(index) >= e.vertices.size()) return nullptr;
  const LitPoint& v = e.vertices[index];
  // A vertex the engine has moved since it was stored fails the comparison and is treated as not
  // lit.
  return v.valid && SameAt(v.at, p) ? &v.light : nullptr;
}

void MeshLightCache::StoreVertex(Entry& e, int index, const float* p, Rgb light) {
  if (index < 0 || static_cast<std::size_t>(index) >= e.vertices.size()) return;
  LitPoint& v = e.vertices[index];
  // Copies six floats, so p must point at a position followed directly by its normal.
  std::memcpy(v.at, p, sizeof v.at);
  v.light = light;
  v.valid = true;
}

const Rgb* MeshLightCache::Face(const Entry& e, int face, P3 centre, P3 normal) {
  if (face < 0 || static_cast<std::size_t>(face) >= e.faces.size()) return nullptr;
  const float at[6] = {centre.x, centre.y, centre.z, normal.x, normal.y, normal.z};
  const LitPoint& f = e.faces[face];
  return f.valid && SameAt(f.at, at) ? &f.light : nullptr;
}

void MeshLightCache::StoreFace(Entry& e, int face, P3 centre, P3 normal, Rgb light) {
  if (face < 0 || static_cast<std::size_t>(face) >= e.faces.size()) return;
  LitPoint& f = e.faces[face];
  const float at[6] = {centre.x, centre.y, centre.z, normal.x, normal.y, normal.z};
  std::memcpy(f.at, at, sizeof f.at);
  f.light = light;
  f.valid = true;
}

void MeshLightCache::Sweep(std::uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The frame passed must not be older than lastFrame, or the unsigned difference wraps and the
    // entry is dropped. An entry last used in frame 10 survives frame 130 (difference 120) and
    // goes in frame 131.
    if (frame - it->second.lastFrame > kIdleFrames)
      it = entries_.erase(it);
    else
      ++it;
  }
}

}  // namespace glr
