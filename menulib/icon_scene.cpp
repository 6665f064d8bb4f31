/*
 * Holds one scene, camera and light in a function-local static, so every caller shares the same
 * three objects. ResetIconScene links them and sets their defaults, SetIconLight tints the
 * ambient, and RenderIconScene draws the result. The rest turns a screen point into a camera-space
 * vector and then into a world ray. That ray stays in two file-level variables until the next
 * IconRayThrough, so call it before reading the getters.
 */
#include "menulib/icon_scene.h"

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/scene_root.h"

namespace {

constexpr Vec3 kLightPosition{-100.0f, 200.0f, -50.0f};
constexpr float kLightIntensity = 1.0f;
constexpr float kLightRange = 16000.0f;
constexpr float kLightInnerRange = 1000.0f;
constexpr float kCameraFar = 8000.0f;
constexpr float kAmbientTint[3] = {0.4f, 0.35f, 0.3f};

// Members are built in declaration order and destroyed in reverse.
struct SharedIconScene {
  // Declared first so that it outlives the camera and light that ResetIconScene attaches to it.
  SceneRoot scene;
  CameraNode camera;
  LightNode light;
};

SharedIconScene& Shared() {
  static SharedIconScene shared;
  return shared;
}

Vec3 g_rayOrigin{0.0f, 0.0f, 0.0f};
Vec3 g_rayDirection{0.0f, 0.0f, 0.0f};

}  // namespace

SceneRoot* IconScene() { return &Shared().scene; }
CameraNode* IconCamera() { return &Shared().camera; }
LightNode* IconLight() { return &Shared().light; }

void ResetIconScene() {
  SharedIconScene& s = Shared();
  s.camera.AttachTo(&s.scene);
  s.light.AttachTo(&s.scene);
  s.light.position = kLightPosition;
  s.light.SetIntensity(kLightIntensity);
  s.light.SetRange(kLightRange);
  s.light.SetInnerRange(kLightInnerRange);
  s.camera.local.SetIdentity();
  s.scene.local.SetIdentity();
  s.camera.SetFar(kCameraFar);
}

void SetIconLight(float intensity) {
  for (int i = 0; i < 3; ++i) Shared().scene.ambient[i] = intensity * kAmbientTint[i];
}

void RenderIconScene(RenderDevice* device) {
  if (device == nullptr) return;
  SharedIconScene& s = Shared();
  s.scene.Update();
  s.scene.Prepare(&s.camera);
  s.scene.Render(device, &s.camera);
}

void ScreenToIconSpace(Vec3* out, const int viewport[4], const CameraNode* camera, float x,
                       float y) {
  if (out == nullptr || viewport == nullptr || camera == nullptr) return;
  const float w = static_cast<float>(viewport[2]);
  const float h = static_cast<float>(viewport[3]);
  // Screen y grows downwards, hence the minus. At 640 x 480 with zoom 1, the point (480, 120)
  // gives (160, 120, 240).
  out->Set(x - w * 0.5f, -(y - h * 0.5f), camera->zoom * h * 0.5f);
}

void IconRayThrough(const int viewport[4], const CameraNode* camera, float x, float y) {
  if (viewport == nullptr || camera == nullptr) return;
  Vec3 p;
  ScreenToIconSpace(&p, viewport, camera, x, y);
  Matrix4 rotation;
  rotation.SetIdentity();
  rotation.CopyRotation(camera->world);
  const Vec3 origin = camera->WorldPosition();
  const Vec3 through = p.Transform(rotation) + origin;
  g_rayOrigin = origin;
  // Not normalised: its length is the distance from the camera to the point on the image plane.
  g_rayDirection = through - origin;
}

const Vec3& IconRayOrigin() { return g_rayOrigin; }
const Vec3& IconRayDirection() { return g_rayDirection; }
