/*
 * Draws the first-person gun and crosshair over the frame and plays the gun's animations. Load
 * picks a row of kKinds, reads model, animation and skin, and builds a separate scene with one
 * mesh and one camera. Update steps the frame queue and, once that has run out, starts the action
 * waiting in pendingAction or returns to the idle pose. Draw renders the scene on cleared depth,
 * then the crosshair. Update and Draw return early while the pointers they need from Load are
 * null.
 */
#include "game/hud/first_person_gun.h"

#include <string>

#include "engine/billboard.h"
#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture.h"
#include "engine/texture_list.h"
#include "game/log.h"
#include "game/media/animation_queue.h"
#include "game/media/pvf.h"

namespace {

// Frame table entries: 0-1 reload, 2-3 fire, 6-7 the pump (pump rifle only).
constexpr std::int32_t kPumpFrames[] = {0, 6, 7, 10, 21, 26, 11, 20};
// Six entries only, so entries 6 and 7 may be read just for a kind with isPump set.
constexpr std::int32_t kGasFrames[] = {0, 6, 7, 10, 11, 16};

// The position and rows are the camera's pose, not the gun's: the mesh stays at the origin and the
// view is placed around it.
struct GunKind {
  const char* directory;
  std::uint8_t isPump;
  const std::int32_t* frames;
  float position[3];
  float rows[3][3];
};

constexpr GunKind kKinds[kGunKinds] = {
    {"graphics.dat/models/pumpgun/", 1, kPumpFrames, {-8.35419f, 4.918292f, -6.294913f},
     {{0.538295f, 0.274447f, -0.79682f}, {-0.374315f, 0.924972f, 0.065718f},
      {0.755073f, 0.262885f, 0.600627f}}},
    {"graphics.dat/models/co2agun/", 0, kGasFrames, {-7.348956f, 4.600397f, -0.765172f},
     {{0.573248f, 0.299604f, -0.762653f}, {-0.274682f, 0.947177f, 0.165625f},
      {0.771968f, 0.114542f, 0.62525f}}},
    {"graphics.dat/models/co2bgun/", 0, kGasFrames, {-4.374977f, 6.993407f, -4.74925f},
     {{0.565759f, 0.234544f, -0.790508f}, {-0.253543f, 0.961735f, 0.103884f},
      {0.784634f, 0.141656f, 0.603562f}}},
};

// Joined to the kind's directory, so every gun needs all of these files: kind 1 with skin 2 loads
// graphics.dat/models/co2agun/fskin1.jpg.
constexpr const char* kSkins[kGunSkins] = {"skin1.jpg", "skin2.jpg", "fskin1.jpg", "fskin2.jpg"};
constexpr const char* kCrosshairFile = "bitmaps.dat/bitmaps/chair.tga";
constexpr int kPumpHolds = 4;
constexpr int kGasHolds = 8;
constexpr float kCrosshairSize = 32.0f;
constexpr float kCrosshairRise = 30.0f;

void Say(Log* log, const char* format, const char* text) {
  if (log != nullptr) log->Printf(format, text);
}

}  // namespace

// The mesh belongs to the model, so it leaves the scene before the scene is deleted and is freed
// later by the model's Clear. The skin texture comes from the texture list and is not deleted
// here.
FirstPersonGun::~FirstPersonGun() {
  FreeHudSprites(hud);
  delete crosshair;
  delete queue;
  delete pvf;
  if (mesh != nullptr) mesh->Detach();
  delete camera;
  delete scene;
  if (model != nullptr) {
    model->Clear();  // the mesh node among its objects
    delete model;
  }
}

// Meant for a fresh object, since it allocates without freeing earlier parts. A kind or skin out
// of range becomes 0, and a failed file is logged while loading goes on.
void FirstPersonGun::Load(Log* log_, TextureList* textures, int width, int height, int kind, int skin) {
  log = log_;
  if (kind < 0 || kind >= kGunKinds) kind = 0;
  if (skin < 0 || skin >= kGunSkins) skin = 0;
  const GunKind& k = kKinds[kind];
  frameTable = k.frames;
  isPump = k.isPump;
  const std::string directory = k.directory;

  const std::string modelFile = directory + "model.3ds";
  Say(log, "Loading FirstPersonGun Model %s", modelFile.c_str());
  model = new Model3DS(modelFile.c_str(), directory.c_str());
  if (model->loadFailed != 0) Say(log, "%s", "Failed!");

  pvf = new PvfModel;
  LoadPVF(pvf, (directory + "model.pvf").c_str(), log);
  queue = new AnimationQueue;
  // The gun starts by playing its firing range once, before the first idle pose.
  queue->PushRange(frameTable[2], frameTable[3]);
  mesh = model->MeshObjectAt(0);

  camera = new CameraNode;
  scene = new SceneRoot;
  if (mesh != nullptr) mesh->AttachTo(scene);
  camera->AttachTo(scene);

  const std::string skinFile = directory + kSkins[skin];
  Say(log, "Loading FirstPersonGun Skin %s", skinFile.c_str());
  Texture* skinTexture = textures != nullptr ? textures->Get(skinFile.c_str(), kTexBilinear) : nullptr;
  if (skinTexture == nullptr) Say(log, "%s", "Failed!");
  if (skinTexture != nullptr) skinTexture->ConvertTo(IMG_RGB565);
  // The chosen skin replaces the texture of every material the faces use; faces without a material
  // are skipped.
  if (mesh != nullptr && mesh->mesh != nullptr && skinTexture != nullptr)
    for (std::int32_t f = 0; f < mesh->mesh->faceCount; ++f)
      if (Material* m = mesh->mesh->faces[f].material) m->texture = skinTexture;
  for (float& a : scene->ambient) a = 0.5f;

  if (mesh != nullptr) {
    mesh->position = Vec3(0.0f, 0.0f, 0.0f);
    if (mesh->mesh != nullptr) mesh->mesh->Scale(kGunScale);
    // Has to follow the scaling, or the bounds would describe the unscaled mesh.
    mesh->UpdateBounds();
    Matrix4 turn;
    EulerMatrix(turn, 0.0f, 1.0f, 0.0f);
    mesh->local.Multiply(mesh->local, turn);
  }
  camera->position = Vec3(k.position[0], k.position[1], k.position[2]);
  camera->local.SetRows(Vec3(k.rows[0][0], k.rows[0][1], k.rows[0][2]),
                        Vec3(k.rows[1][0], k.rows[1][1], k.rows[1][2]),
                        Vec3(k.rows[2][0], k.rows[2][1], k.rows[2][2]));

  Texture* cross = textures != nullptr ? textures->Get(kCrosshairFile, kTexBilinear) : nullptr;
  crosshair = new Billboard(cross);
  crosshair->material->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);

  LoadHudSprites(hud, kind, log, textures, width, height);
}

// An action waits in pendingAction until the queue has run out, so it never cuts off the one being
// played.
void FirstPersonGun::Update(int rate) {
  if (queue == nullptr || frameTable == nullptr) return;
  // The step is 40 / rate: a rate of 80 gives 0.5 and 20 gives 2, which keeps the speed the same
  // at any update rate. A rate of zero or less steps by 1.
  const float step = rate > 0 ? 40.0f / float(rate) : 1.0f;
  if (queue->Step(mesh, pvf, step, AnimationQueue::Linear, nullptr)) return;
  if (pendingAction == kGunNoAction) {
    // The idle pose; a queue that cannot play (no animation) is not grown.
    if (queue->Count() < 2) {
      // The first firing frame, 7 in both tables, doubles as the idle pose; queued twice, it holds
      // still.
      queue->Push(frameTable[2]);
      queue->Push(frameTable[2]);
    }
    return;
  }
  const int k = pendingAction == kGunFire ? kGunFire : kGunReload;
  queue->Clear(0);
  queue->PushRange(frameTable[2 * k], frameTable[2 * k + 1]);
  if (k == kGunFire) {
    // Repeating the last firing frame holds the pose before the next action. The pump rifle plays
    // 7 to 10, holds 10 four times, then pumps from 11 to 20; the others hold 10 eight times.
    for (int i = 0; i < (isPump ? kPumpHolds : kGasHolds); ++i) queue->Push(frameTable[3]);
    if (isPump) queue->PushRange(frameTable[6], frameTable[7]);
  }
  pendingAction = kGunNoAction;
}

void FirstPersonGun::Draw(RenderDevice* device, int width, int height) {
  if (device == nullptr || mesh == nullptr || scene == nullptr || camera == nullptr) return;
  device->FramePhase(kFrameFlush);
  // Clearing depth but not colour keeps the picture drawn so far, while nothing in it can hide the
  // gun. The second clear does the same for the crosshair over the gun.
  device->Clear(kClearDepthOnly);
  // Nodes that have been moved to another root since the last frame are brought back before
  // rendering.
  if (camera->root != scene) camera->AttachTo(scene);
  if (mesh->root != scene) mesh->AttachTo(scene);
  scene->Update();
  scene->Prepare(camera);
  scene->Render(device, camera);
  device->FramePhase(kFrameFlush);
  device->Clear(kClearDepthOnly);
  device->SetRenderState(kStateScreenSpace, 0);
  if (crosshair != nullptr) {
    crosshair->a = -1.0f;
    crosshair->b = 0.0f;
    crosshair->c = 0.0f;
    crosshair->d = 1.0f;
    device->SetMaterial(crosshair->material);
    // The crosshair sits 30 units above the middle: at 800 by 600 its centre is (400, 270).
    crosshair->Draw(device, Vec3(float(width) * 0.5f, float(height) * 0.5f - kCrosshairRise, 1.0f),
                    kCrosshairSize);
  }
  device->SetRenderState(kStateScreenSpace, 1);
}
