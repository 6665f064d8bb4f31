/*
 * Finds the nearest mesh face a ray meets among a flat list of scene nodes, and builds rotation
 * and relative matrices. BuildCollisionList walks the scene tree into the process-wide list,
 * SetCollisionExtra adds nodes behind it, and SweepTest narrows the candidates by type, name,
 * distance and bounding sphere before testing faces. The list holds plain pointers, so it must be
 * cleared or rebuilt before listed nodes are deleted. Extras are set after a build, since a build
 * wipes them.
 */
#include "game/level/collision.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/ray.h"
#include "engine/ray_hit.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_node.h"

namespace {

constexpr float kNoHit = 1.0e7f;

bool SameName(const char* a, const char* b) {
  return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

// Names each mode never hits, besides the caller's own.
const char* const kMovementSkips[] = {"PlayerMesh", "BotPlayer", "redflag", "blueflag", "water"};
const char* const kPelletSkips[] = {"water", "Light", "Light01", "Light02"};
constexpr const char* kRailPrefix = "RailBounce";

// Modes other than the two known ones skip nothing, not even extraName, and unnamed nodes are
// always tested. In pellet mode the rail prefix matches any ending, such as "railbounce07".
bool Skipped(const char* name, int mode, const char* extraName) {
  if (mode != kSweepMovement && mode != kSweepPellet) return false;
  if (name == nullptr) return false;
  if (SameName(name, extraName)) return true;
  if (mode == kSweepMovement) {
    for (const char* skip : kMovementSkips)
      if (SameName(name, skip)) return true;
    return false;
  }
  if (strncasecmp(name, kRailPrefix, std::strlen(kRailPrefix)) == 0) return true;
  for (const char* skip : kPelletSkips)
    if (SameName(name, skip)) return true;
  return false;
}

// Whether a ray from origin along the unit direction d meets the sphere of
// radius r about the local origin; a start inside still meets it.
bool MeetsSphere(const Vec3& origin, const Vec3& d, float r) {
  const Vec3 l = Vec3(0.0f, 0.0f, 0.0f) - origin;
  const float b = Dot(l, d);
  const float disc = r * r - (LengthSq(l) - b * b);
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  return b - root >= 0.0f || b + root >= 0.0f;
}

// Siblings are looped over and children recursed into. At the cap of 1016 nodes are no longer
// added, which keeps the last 8 of the 1024 entries free for the extras.
void Walk(CollisionList& list, SceneNode* first) {
  for (SceneNode* node = first; node != nullptr; node = node->next) {
    if ((node->type == NODE_CAMERA || node->type == NODE_MESH || node->type == NODE_CULLED) &&
        list.count < kCollisionLevelNodes)
      list.nodes[list.count++] = node;
    if ((node->flags & kNodeNoDescend) == 0) Walk(list, node->child);
  }
}

Matrix4 Identity() {
  Matrix4 m;
  m.SetIdentity();
  return m;
}

}  // namespace

CollisionList& GetCollisionList() {
  static CollisionList list;
  return list;
}

void BuildCollisionList(SceneNode* root) {
  CollisionList& list = GetCollisionList();
  // The whole array is nulled because the place of the extras depends on the count; old ones could
  // otherwise turn up inside the new range.
  for (SceneNode*& node : list.nodes) node = nullptr;
  list.count = 0;
  Walk(list, root);
}

void ClearCollisionList() { BuildCollisionList(nullptr); }

void SetCollisionExtra(int i, SceneNode* node) {
  if (i < 0 || i >= kCollisionExtras) return;
  CollisionList& list = GetCollisionList();
  // With 300 level nodes, extra 2 lands in entry 302.
  list.nodes[list.count + i] = node;
}

void ClearCollisionExtra(int i) { SetCollisionExtra(i, nullptr); }

int SweepTest(RayHit* result, SceneRoot* /*ignored*/, Ray* ray, float reach, int mode,
              const char* extraName) {
  if (result != nullptr) result->Reset();
  if (ray == nullptr) return 0;
  CollisionList& list = GetCollisionList();
  float best = kNoHit;
  Vec3 nearest(0.0f, 0.0f, 0.0f);
  MeshNode* hitNode = nullptr;
  Face* hitFace = nullptr;
  const Matrix4 identity = Identity();
  for (int i = 0; i < list.count + kCollisionExtras; ++i) {
    SceneNode* entry = list.nodes[i];
    if (entry == nullptr || entry->type != NODE_MESH) continue;
    // Type 4 also marks nodes that draw themselves without a mesh node (sky).
    auto* node = dynamic_cast<MeshNode*>(entry);
    if (node == nullptr || node->mesh == nullptr) continue;
    if (Skipped(node->name.Get(), mode, extraName)) continue;
    // Written as a negated <= so that a NaN distance also rejects the node.
    if (!(Length(ray->start - node->WorldPosition()) <= reach + node->radius)) continue;

    Matrix4 inverse;
    // The identity expressed in the node's frame is the inverse of its world pose; the ray is
    // moved into that frame so the faces need no transforming.
    RelativeMatrix(&inverse, &identity, &node->world);
    Ray local;
    local.start = ray->start.Transform(inverse);
    // Transforming two points and subtracting cancels the translation. Normalising means the
    // caller's direction may have any length but zero.
    local.direction = (ray->start + ray->direction).Transform(inverse) - local.start;
    local.direction.Normalize();
    if (!MeetsSphere(local.start, local.direction, node->radius)) continue;

    const Mesh* mesh = node->mesh;
    for (std::int32_t f = 0; f < mesh->faceCount; ++f) {
      Face& face = mesh->faces[f];
      if (face.count < 3 || face.vertices == nullptr) continue;
      // Each face gets a fresh copy, so the hit of one test can't leak into the next.
      Ray test = local;
      if (!RayFace(test, face)) continue;
      const float distance = Length(test.hit - local.start);
      // Distances are measured in each node's own frame, so they compare across nodes only while
      // world matrices carry no scale. On a tie the earlier list entry wins.
      if (distance < best) {
        best = distance;
        hitNode = node;
        hitFace = &face;
        nearest = test.hit.Transform(node->world);
      }
    }
  }
  // Without a hit, ray->hit keeps the value it came with.
  if (hitFace == nullptr) return 0;
  if (result != nullptr) {
    result->node = hitNode;
    result->face = hitFace;
  }
  ray->hit = nearest;
  return 1;
}

// Rotation and translation are worked out apart, with the translation entries 12 to 14 zeroed for
// the product. For a = identity and b unrotated at (5, 0, 0) the translation is (-5, 0, 0). The
// result is built locally, so out may be the same matrix as a or b.
Matrix4* RelativeMatrix(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  Matrix4 inverseB;
  InverseRotation(inverseB, *b);
  inverseB.m[12] = inverseB.m[13] = inverseB.m[14] = 0.0f;
  Matrix4 rotationA = *a;
  rotationA.m[12] = rotationA.m[13] = rotationA.m[14] = 0.0f;
  Matrix4 result;
  rotationA.Multiply(result, inverseB);
  const Vec3 offset(a->m[12] - b->m[12], a->m[13] - b->m[13], a->m[14] - b->m[14]);
  const Vec3 t = offset.Transform(inverseB);
  result.m[12] = t.x;
  result.m[13] = t.y;
  result.m[14] = t.z;
  *out = result;
  return out;
}

// Looking from the origin to (0, 0, 5) with up (0, 1, 0) gives row 2 = (0, 0, 1), row 0 = (-1, 0,
// 0) and row 1 = (0, -1, 0), so row 1 points against up. The eye's position isn't stored; a caller
// that needs it sets the translation.
Matrix4* LookAt(Matrix4* out, const Vec3* eye, const Vec3* target, const Vec3* up) {
  out->SetIdentity();
  Vec3 forward = *target - *eye;
  forward.Normalize();
  Vec3 right;
  Cross(right, forward, *up);
  right.Normalize();
  Vec3 second;
  Cross(second, forward, right);
  second.Normalize();
  out->SetRows(right, second, forward);
  return out;
}
