// The camera of a scene: near and far distances, perspective zoom or an
// orthographic window, and the view volume it keeps as planes, radius and
// bounds (SceneRoot::Prepare culls by the radius and far distance).
#pragma once
#include <cstdint>

#include "engine/scene/scene_node.h"

// One plane of a PlaneSet: normal . p = distance on the plane.
struct Plane {
  Vec3 normal{0.0f, 0.0f, 0.0f};
  float distance = 0.0f;
  std::int32_t flagA = 1;
  std::int32_t flagB = 0;
};

// Two arrays of count planes; the camera recomputes the first.
class PlaneSet {
 public:
  explicit PlaneSet(std::int32_t n);
  ~PlaneSet();
  PlaneSet(const PlaneSet&) = delete;
  PlaneSet& operator=(const PlaneSet&) = delete;

  std::int32_t count = 0;
  Plane* planes = nullptr;
  Plane* spare = nullptr;
};

class CameraNode : public SceneNode {
 public:
  CameraNode();  // hidden (never listed), perspective, near 1, far 1200
  ~CameraNode() override;

  // Each setter ends with Recompute.
  void SetNear(float v);  // clamped to 0 .. far
  void SetFar(float v);   // at least near
  void SetFov(float v);   // zoom, the cotangent of half the view angle; at least 0
  // Window value n (1 to 4: left, right, top, bottom of an orthographic view,
  // camera-space y up). Other n change nothing.
  void SetWindow(std::int32_t n, float v);
  void SetPerspective(std::int32_t flag);
  // The six planes, radius and bounds of the view volume in camera space.
  void Recompute();

  // Draws the view volume (another camera's gizmo); nothing for the camera
  // being drawn with.
  std::int32_t Render(RenderDevice* device, CameraNode* camera) override;

  PlaneSet* planes = nullptr;
  float nearZ = 1.0f;
  float farZ = 1200.0f;
  std::int32_t perspective = 1;
  float window[4] = {-100.0f, 100.0f, 100.0f, -100.0f};
  float zoom = 1.5707964f;
};

// The camera of the last SceneRoot::Prepare, or null.
CameraNode* CurrentCamera();
void SetCurrentCamera(CameraNode* camera);
