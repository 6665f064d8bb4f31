// The rifle in first-person view: its model drawn in a small scene of its
// own over the level, animated by vertex animation (idle, fire, pump,
// reload), the crosshair, and the head-up display sprites in the
// bottom-right corner.
#pragma once
#include <cstdint>

#include "game/hud/hud.h"

class AnimationQueue;
class Billboard;
class CameraNode;
class Log;
class MeshNode;
class Model3DS;
class PvfModel;
class RenderDevice;
class SceneRoot;
class TextureList;

inline constexpr int kGunKinds = 3;  // 0 pump, 1 and 2 the gas rifles
inline constexpr int kGunSkins = 4;
inline constexpr float kGunScale = 14.0f;

// FirstPersonGun::pendingAction values.
inline constexpr std::int32_t kGunNoAction = -1;
inline constexpr std::int32_t kGunReload = 0;
inline constexpr std::int32_t kGunFire = 1;

class FirstPersonGun {
 public:
  FirstPersonGun() = default;
  // Frees the model, its animation, the scene, the camera, the crosshair and
  // the HUD sprites; textures from the level list stay in it.
  ~FirstPersonGun();
  FirstPersonGun(const FirstPersonGun&) = delete;
  FirstPersonGun& operator=(const FirstPersonGun&) = delete;

  // Loads everything for a gun kind (outside 0-2 reads as 0): model, PVF
  // animation, gun scene and camera pose, skin (0-3: "skin1.jpg",
  // "skin2.jpg", "fskin1.jpg", "fskin2.jpg"; others read as 0) and HUD
  // sprites laid out for a width x height display. Skin, crosshair and HUD
  // textures come from `textures` (the level list); progress and failures go
  // to the log. A part that fails to load is left out.
  void Load(Log* log, TextureList* textures, int width, int height, int kind, int skin);

  // One animation step (rate 0: a whole key frame a call); when the queue
  // has run out, the pending action's frames or the idle pose are queued.
  void Update(int rate);

  // The gun pass of a frame in first-person view: depth cleared around the
  // gun scene drawn from the gun camera, then the crosshair in 2D at the
  // screen centre, 30 pixels up. Nothing without a mesh.
  void Draw(RenderDevice* device, int width, int height);

  std::uint8_t isPump = 0;
  const std::int32_t* frameTable = nullptr;
  PvfModel* pvf = nullptr;
  AnimationQueue* queue = nullptr;
  CameraNode* camera = nullptr;
  SceneRoot* scene = nullptr;
  MeshNode* mesh = nullptr;
  Billboard* crosshair = nullptr;
  std::int32_t pendingAction = kGunNoAction;
  TexturedQuad* hud[kHudSprites] = {};
  Model3DS* model = nullptr;  // holds the mesh and its own textures
  Log* log = nullptr;
};
