// The nearest hit of a ray on the mesh nodes that the last scene pass listed
// (SceneRoot::Prepare): line of sight, ground probes and shadow tests.
#pragma once
#include <cstdint>

class Face;
class MeshNode;
class SceneRoot;
struct Ray;

class RayHit {
 public:
  void Reset() {
    node = nullptr;
    face = nullptr;
  }

  // Casts the ray (start and segment = end - start; only its direction
  // counts, hits beyond the end count too) against the front faces of every
  // listed mesh node whose bounding sphere it meets. 1 and the ray's hit
  // point for the nearest face; 0 (the ray unchanged) when nothing is hit.
  // Distances are compared in each node's own units.
  std::int32_t CastScene(const SceneRoot* scene, Ray& ray);

  MeshNode* node = nullptr;
  Face* face = nullptr;
};
