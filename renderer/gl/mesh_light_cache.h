// The light of each mesh's vertices and flat faces, kept between draws: it
// is reused while the world matrix, the lights and the ambient the mesh was
// lit with are unchanged and each vertex (or face) still has the position
// and normal it was lit at, so a static mesh is lit once.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "renderer/gl/light_set.h"

namespace glr {

class MeshLightCache {
 public:
  struct Entry;

  // The entry for the mesh key, emptied when the world matrix, lights or
  // ambient differ from those it holds or the mesh has another vertex or
  // face count; nullptr for a null key.
  Entry* Begin(const void* key, std::size_t vertexCount, std::size_t faceCount, const M4& world,
               const LightSet& lights, Rgb ambient, std::uint64_t frame);
  // The light stored for vertex index at position/normal p (6 floats), or
  // nullptr; Store records a computed one.
  static const Rgb* Vertex(const Entry& e, int index, const float* p);
  static void StoreVertex(Entry& e, int index, const float* p, Rgb light);
  // The same for a flat face: its centre and normal.
  static const Rgb* Face(const Entry& e, int face, P3 centre, P3 normal);
  static void StoreFace(Entry& e, int face, P3 centre, P3 normal, Rgb light);
  // Drops the entries of meshes not drawn for a while (their memory may be
  // reused for another mesh).
  void Sweep(std::uint64_t frame);
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }

  struct LitPoint {
    float at[6];
    Rgb light;
    bool valid = false;
  };
  struct Entry {
    M4 world{};
    std::vector<Light> lights;
    Rgb ambient{0, 0, 0};
    std::vector<LitPoint> vertices, faces;
    std::uint64_t lastFrame = 0;
    // Changes whenever the entry is emptied: what was built from its light
    // is out of date when its generation differs.
    std::uint64_t generation = 0;
  };

 private:
  std::unordered_map<const void*, Entry> entries_;
  std::uint64_t generations_ = 0;
};

}  // namespace glr
