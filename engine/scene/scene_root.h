// The top of a scene graph: fog, ambient light, and the three lists that each
// frame's passes build and use. Each frame the owner calls, in order,
// Update (matrices), Prepare (camera) (culling into lists) and
// Render (device, camera) (drawing).
#pragma once
#include <cstdint>

#include "engine/fog_block.h"
#include "engine/scene/scene_node.h"

class SceneRoot : public SceneNode {
 public:
  SceneRoot();  // type 1, named "scene", its own root
  ~SceneRoot() override;

  // Makes this the current scene and computes every world matrix: a pass
  // over the tree from the root, then a second over the root's children, so
  // that aiming done in the first pass reaches the world matrices.
  void Update();

  // Makes the camera current and lists the tree: lights into the light list,
  // culled drawable nodes into the render list, gun nodes into the gun list
  // (each list newest first), then drops bounded lights too far from the
  // camera. 1.
  std::int32_t Prepare(CameraNode* camera);

  // Fog, ambient, view and projection on the device, then Render of every
  // node of the render list in list order. 0, with nothing drawn, without
  // device or camera or when the camera hangs in another scene; else 1.
  // A root is never listed itself, so this is the only way it is drawn.
  std::int32_t Render(RenderDevice* device, CameraNode* camera) override;

  FogBlock fog;
  float ambient[3] = {0.1f, 0.1f, 0.1f};
  std::uint32_t debugMask = 65535;
  SceneNode* renderList = nullptr;
  SceneNode* lightList = nullptr;
  SceneNode* gunList = nullptr;
  std::int32_t drawnCount = 0;  // nodes drawn by the last Render
};

// The scene of the last SceneRoot::Update, or null.
SceneRoot* CurrentScene();
