/*
 * Makes a 3D model appear at a 2D screen point with a given size. The constructor loads the mesh
 * and parks it; each frame Render asks Place for the point and size and moves the mesh node along
 * the camera ray through that point. notReady stays 1 after a failed load, while a freed model
 * only leaves model null, so code that uses the model has to allow for both.
 */
#include "menulib/icon3d.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/material.h"
#include "engine/math/matrix4.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"
#include "engine/texture_list.h"
#include "menulib/effects/chrome.h"
#include "menulib/icon_scene.h"

namespace {

constexpr float kWeldStep = 0.0001f;
// The mesh sits 400 / size units from the camera along the ray.
constexpr float kIconDistance = 400.0f;
constexpr float kIconStartSize = 2.0f;
constexpr Vec3 kIconPathStart{-150.0f, 280.0f, 0.1f};

// The chrome look: opaque, smooth, white, the environment modulating the map.
void MakeChrome(Material* material, Texture* environment) {
  material->texture2 = environment;
  material->stageCount = 2;
  material->alpha = 1.0f;
  material->SetShading(kShadingSmooth);
  material->SetTransparency(0);
  material->SetBlend(kBlendOne, kBlendZero);
  for (float& c : material->colour) c = 1.0f;
}

}  // namespace

Icon3D::Icon3D(const char* modelFile, const char* textureDir, Texture* environment_)
    : environment(environment_) {
  ResetIconScene();
  model = new (std::nothrow) Model3DS(modelFile, textureDir);
  // A model that failed to load is kept, unused, until FreeModel deletes it.
  if (model == nullptr || model->loadFailed != 0) return;
  MeshNode* node = GetMeshObject();
  if (node == nullptr) return;

  node->AttachTo(IconScene());
  if (node->mesh != nullptr) {
    node->mesh->Weld(kWeldStep);
    // The array ends with a null entry and is this caller's to free.
    if (Material** materials = node->mesh->Materials()) {
      for (Material** m = materials; *m != nullptr; ++m) {
        if ((*m)->texture != nullptr) MakeChrome(*m, environment);
      }
      delete[] materials;
    }
  }
  // Comes after the weld so that the normals are worked out on the welded mesh.
  SmoothNormals(node);
  node->position = kIconParkedPosition;
  notReady = 0;
}

Icon3D::~Icon3D() { FreeModel(); }

// Detaches first, because the node is reached through the model and the scene must not hold it
// once the model is gone. The null at the end makes the destructor's call after Release do
// nothing.
void Icon3D::FreeModel() {
  if (model == nullptr) return;
  if (notReady == 0) {
    if (MeshNode* node = GetMeshObject()) node->Detach();
  }
  model->Clear();
  delete model;
  model = nullptr;
}

void Icon3D::Upload(RenderDevice* device) {
  if (notReady != 0 || device == nullptr || model == nullptr || model->textures == nullptr) return;
  model->textures->UploadAll(device);
}

void Icon3D::Release(RenderDevice* device) {
  if (device == nullptr || device->textureManager == nullptr) return;
  FreeModel();
}

void Icon3D::Render(RenderDevice* device) {
  if (notReady != 0 || model == nullptr) {
    std::puts("Tried to exec Icon3D Render with error");
    return;
  }
  hotSpot = kHotSpotUnplaced;
  MeshNode* node = GetMeshObject();
  Placement at;
  if (device != nullptr && node != nullptr && Place(pulse, &at)) {
    hotSpot = HotSpotRect{at.x, at.y, at.x, at.y};
    if (at.size > 0.0f) {
      IconRayThrough(device->viewport, IconCamera(), at.x, at.y);
      Vec3 n = IconRayDirection();
      n.Normalize();
      // Distance sets the apparent size: size 2 puts the mesh 200 units away, size 1 puts it 400
      // away. This needs n at unit length and a size above 0.
      node->position = IconRayOrigin() + n * (kIconDistance / at.size);
    } else {
      // Nothing left to see (the end of an exit flight, or a size of 0).
      node->position = kIconParkedPosition;
    }
    ChromeMapMesh(&node->local, &node->position, node, IconCamera(), 1, 0.0f);
  }
  // Runs after Place, so a frame is placed with the leave factor of the frame before. It also runs
  // when nothing was placed.
  StepExitClock();
}

void Icon3D::StartClock(std::int32_t, std::int32_t delayMs) { FlightPath::StartClock(delayMs); }

void Icon3D::SetSpin(float angle) {
  MeshNode* node = GetMeshObject();
  if (notReady != 0 || node == nullptr) return;
  Matrix4 turn, tilt;
  EulerMatrix(turn, 0.0f, angle, 0.0f);
  // Both rocks stay within 0.1 and run at slightly different rates, so they drift in and out of
  // step.
  EulerMatrix(tilt, 0.1f * std::sin(1.72333f * angle), 0.0f, 0.1f * std::sin(1.81512f * angle));
  turn.Multiply(node->local, tilt);
}

// The qualified name reaches the base method; without it this would call itself.
void Icon3D::StartPath(std::int32_t delayMs, const Vec3* from, const Vec3* to) {
  FlightPath::StartPath(delayMs, from, to);
}

// Does not look at notReady, since the constructor calls this while it is still 1.
MeshNode* Icon3D::GetMeshObject() const {
  return model != nullptr && model->MeshObjectCount() > 0 ? model->MeshObjectAt(0) : nullptr;
}

void StartIconMove(std::int32_t delayMs, float endSize, Icon3D* icon, std::int32_t x,
                   std::int32_t y) {
  if (icon == nullptr) return;
  icon->StartMove(delayMs, kIconStartSize, endSize, kIconPathStart, x, y);
}
