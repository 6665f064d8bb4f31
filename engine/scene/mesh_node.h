// A scene node that draws a Mesh: lit by the scene's lights that share its
// layer mask, skipped when its bounding box falls off the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/mesh.h"
#include "engine/scene/scene_node.h"

// One level-of-detail entry: the mesh drawn from minDistance on.
struct LodEntry {
  Mesh* mesh = nullptr;
  float minDistance = 0.0f;
};

// Entries in increasing distance; the list owns their meshes.
class LodList {
 public:
  LodList() = default;
  ~LodList();
  LodList(const LodList&) = delete;
  LodList& operator=(const LodList&) = delete;

  std::vector<LodEntry> entries;
};

class MeshNode : public SceneNode {
 public:
  MeshNode();  // with a new empty mesh
  MeshNode(std::int32_t vertexCount, std::int32_t faceCount);
  // Deletes the mesh and the level-of-detail list, unless another node
  // sharing them (CopyFrom) still lives.
  ~MeshNode() override;

  // Mesh bounds into the node: flags word, box and radius. 0 without a mesh.
  std::int32_t UpdateBounds() override;
  // Shares other's mesh and level-of-detail list (they are freed with the
  // last node holding them), copies the name and updates the bounds.
  void CopyFrom(MeshNode& other);

  // Draw mode 0: nothing (1). Mode 2: world matrix and lights, then the mesh;
  // mode 1: the faces' outlines. 0 when the screen-box test fails or without
  // device or camera. Debug drawing follows by the debug masks.
  std::int32_t Render(RenderDevice* device, CameraNode* camera) override;

  // Whether the node's bounding box, projected with the device's current
  // world matrix, can be on screen between the camera's near and far.
  bool BoxOnScreen(RenderDevice* device, const CameraNode* camera) const;

  Mesh* mesh = nullptr;
  LodList* lod = nullptr;

 private:
  // The mesh of the last level-of-detail entry whose distance is reached
  // (none at distance 0), else the node's own mesh.
  Mesh* MeshFor(float distance) const;
  void DrawOutline(RenderDevice* device, const Mesh* drawn) const;
  void DrawDebug(RenderDevice* device, std::uint32_t mask) const;
  void ReleaseShared();

  struct Share;
  Share* share_ = nullptr;  // set while the mesh is shared with other nodes
};

// Debug mask bits (SceneRoot::debugMask AND SceneNode::debugMask).
inline constexpr std::uint32_t kDebugBox = 1u;
inline constexpr std::uint32_t kDebugSphere = 2u;
inline constexpr std::uint32_t kDebugAxes = 4u;
inline constexpr std::uint32_t kDebugVertexNormals = 8u;
inline constexpr std::uint32_t kDebugFaceNormals = 16u;
inline constexpr std::uint32_t kDebugPivotAxes = 32u;
