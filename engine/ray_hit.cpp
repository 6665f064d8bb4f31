#include "engine/ray_hit.h"

#include "engine/math/matrix4.h"
#include "engine/mesh.h"
#include "engine/ray.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"

namespace {

// The inverse of a node's world matrix: the 3 x 3 part inverted and the
// translation -t x inverse. False for a singular matrix.
bool InverseWorld(const Matrix4& world, Matrix4& inverse) {
  if (!inverse.AssignInverseRotation(world)) return false;
  inverse.m[12] = inverse.m[13] = inverse.m[14] = 0.0f;
  const Vec3 t = Vec3(-world.m[12], -world.m[13], -world.m[14]).Transform(inverse);
  inverse.m[12] = t.x;
  inverse.m[13] = t.y;
  inverse.m[14] = t.z;
  return true;
}

}  // namespace

std::int32_t RayHit::CastScene(const SceneRoot* scene, Ray& ray) {
  Reset();
  if (scene == nullptr) return 0;
  float best = 1e7f;
  Vec3 worldHit;
  for (SceneNode* n = scene->renderList; n != nullptr; n = n->listLink) {
    if (n->type != NODE_MESH) continue;
    // Type 4 also marks nodes that draw themselves without being mesh nodes (the sky).
    auto* meshNode = dynamic_cast<MeshNode*>(n);
    if (meshNode == nullptr) continue;
    const Mesh* mesh = meshNode->mesh;
    Matrix4 inverse;
    if (mesh == nullptr || !InverseWorld(n->world, inverse)) continue;
    Ray local;
    local.start = ray.start.Transform(inverse);
    local.direction = (ray.start + ray.direction).Transform(inverse) - local.start;
    local.direction.Normalize();
    Ray sphere = local;
    if (!RaySphere(sphere, Vec3(0.0f, 0.0f, 0.0f), n->radius)) continue;
    for (std::int32_t i = 0; i < mesh->faceCount; ++i) {
      Ray test = local;
      if (!RayFace(test, mesh->faces[i])) continue;
      const float distance = RaySegmentLength(test);
      if (distance < best) {
        best = distance;
        worldHit = test.hit.Transform(n->world);
        node = meshNode;
        face = &mesh->faces[i];
      }
    }
  }
  if (face == nullptr) return 0;
  ray.hit = worldHit;
  return 1;
}
