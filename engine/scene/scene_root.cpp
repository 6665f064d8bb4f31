/*
 * Runs a scene's frame: matrices, culling into lists, then drawing. Update computes world matrices
 * from parent to child, Prepare uses them to fill the render, light and gun lists, and Render sets
 * up the device and walks the render list. The lists are threaded through each node's single
 * listLink and hold plain pointers, so listed nodes must stay alive until Render is done.
 */
#include "engine/scene/scene_root.h"

#include <cmath>

#include "engine/render_device.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"

namespace {
SceneRoot* g_currentScene = nullptr;

// world = [T(-B) x] L x [T(B)] x T(A) x P, the bracketed terms only with a
// pivot B, the last two only with a parent.
void ComputeWorld(SceneNode* node) {
  // The pivot terms leave the pivot point in place under a rotation in local: B moves to the
  // origin, is rotated there and moves back to B. The parent's world matrix must already be up to
  // date.
  const Vec3& b = node->pivot;
  const bool pivoted = b.x != 0.0f || b.y != 0.0f || b.z != 0.0f;
  Matrix4 m = node->local;
  Matrix4 t;
  if (pivoted) {
    MakeTranslationXYZ(t, -b.x, -b.y, -b.z);
    t.Multiply(m, node->local);
    MakeTranslation(t, b);
    m.Multiply(m, t);
  }
  if (node->parent != nullptr) {
    MakeTranslation(t, node->position);
    m.Multiply(m, t);
    m.Multiply(m, node->parent->world);
  }
  node->world = m;
}

// A node before its children, siblings in order.
void MatrixPass(SceneNode* first) {
  for (SceneNode* node = first; node != nullptr; node = node->next) {
    ComputeWorld(node);
    // Aiming needs the world position just computed, but it changes only the local matrix. The
    // children below therefore still use the matrix from before the aim, until the second pass in
    // Update.
    if (node->target != nullptr) node->LookAtNode(node->target);
    MatrixPass(node->child);
  }
}

struct Listing {
  SceneRoot* scene;
  const CameraNode* camera;
  Vec3 eye, view;
  float largest = 0.0f;  // the largest radius listed

  void Push(SceneNode*& head, SceneNode* node) {
    node->listLink = head;
    head = node;
  }

  // Keeps a bounded node whose sphere touches the camera's sphere and the depth range from the eye
  // plane to farZ. With radius 2, a node centred 1 behind the eye passes this depth test and one 3
  // behind fails.
  bool Visible(const SceneNode* node) const {
    if ((node->boundsFlags & kBoundsBounded) == 0) return true;
    const Vec3 d = node->WorldPosition() - eye;
    const float along = Dot(d, view);
    return Length(d) <= camera->radius + node->radius && -along <= node->radius &&
           along <= camera->farZ + node->radius;
  }

  // The hidden flag matters only for the drawable types: lights and gun nodes are listed
  // regardless. It does not stop the descent either; only kNodeNoDescend keeps children out.
  void List(SceneNode* first) {
    for (SceneNode* node = first; node != nullptr; node = node->next) {
      const bool hidden = (node->flags & kNodeHidden) != 0;
      switch (node->type) {
        case NODE_LIGHT:
          Push(scene->lightList, node);
          break;
        case NODE_UNCULLED:
          if (!hidden) {
            Push(scene->renderList, node);
            largest = std::fmax(largest, node->radius);
          }
          break;
        case NODE_GUN:
          Push(scene->gunList, node);
          break;
        case NODE_CAMERA:
        case NODE_MESH:
        case NODE_CULLED:
          if (!hidden && Visible(node)) {
            Push(scene->renderList, node);
            largest = std::fmax(largest, node->radius);
          }
          break;
        default:
          break;
      }
      if ((node->flags & kNodeNoDescend) == 0) List(node->child);
    }
  }
};
}  // namespace

SceneRoot* CurrentScene() { return g_currentScene; }

SceneRoot::SceneRoot() {
  type = NODE_ROOT;
  name.Assign("scene");
  root = this;
}

SceneRoot::~SceneRoot() {
  if (g_currentScene == this) g_currentScene = nullptr;
}

void SceneRoot::Update() {
  g_currentScene = this;
  MatrixPass(this);
  MatrixPass(child);
}

std::int32_t SceneRoot::Prepare(CameraNode* camera) {
  SetCurrentCamera(camera);
  renderList = lightList = gunList = nullptr;
  if (camera == nullptr) return 1;
  Listing listing{this, camera, camera->WorldPosition(), camera->ViewDirection()};
  listing.List(this);
  // Keep the unbounded lights and the bounded ones near enough to anything
  // listed; re-pushing reverses the list into the order found.
  SceneNode* all = lightList;
  lightList = nullptr;
  for (SceneNode* light = all; light != nullptr;) {
    // Push overwrites listLink, so the rest of the old list is saved first.
    SceneNode* following = light->listLink;
    const bool bounded = (light->boundsFlags & kBoundsBounded) != 0;
    const LightNode* lightNode = dynamic_cast<const LightNode*>(light);
    const float range = lightNode != nullptr ? lightNode->range : light->radius;
    // A distance-culled node lies at most camera radius + its radius from the eye, and a light
    // reaches it from at most range + that radius further, hence twice the largest radius. With
    // largest 5, camera radius 100 and range 20, the limit is 130.
    const float reach = 2.0f * listing.largest + camera->radius + range;
    if (!bounded || Length(light->WorldPosition() - listing.eye) < reach)
      listing.Push(lightList, light);
    light = following;
  }
  return 1;
}

std::int32_t SceneRoot::Render(RenderDevice* device, CameraNode* camera) {
  if (device == nullptr || camera == nullptr || camera->root != this) return 0;
  device->SetFog(&fog);
  for (int i = 0; i < 3; ++i) device->ambient[i] = ambient[i];
  device->SetViewMatrix(&camera->world);
  if (camera->perspective != 0)
    device->SetPerspective(camera->zoom, 1.0f, camera->nearZ, camera->farZ);
  else
    device->SetOrtho(camera->window[0], camera->window[2], camera->window[1], camera->window[3],
                     camera->nearZ, camera->farZ);
  drawnCount = 0;
  for (SceneNode* node = renderList; node != nullptr; node = node->listLink)
    node->Render(device, camera);
  return 1;
}
