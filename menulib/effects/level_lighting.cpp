/*
 * Bakes sun light into vertex colours and cuts large meshes into spatial pieces.
 * ComputeLevelLighting links the mesh objects into the scene's render list for ShadowRayTest,
 * lights each vertex with a temporary sun moved into the node's frame, then empties the list
 * again. DivideLevelPolygons centres the meshes and passes the big ones to DivideNode, which sorts
 * faces into boxes by centroid, builds a node for each occupied box and repeats on pieces that are
 * still too big. The shadow ray counter is shared by the whole process, so lighting passes must
 * not overlap.
 */
#include "menulib/effects/level_lighting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/matrix4.h"
#include "engine/mesh.h"
#include "engine/model3ds/model_3ds.h"
#include "engine/ray.h"
#include "engine/ray_hit.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"

namespace {

int g_shadowTests = 0;

constexpr float kAmbientLight = 0.1f;
constexpr float kSunRange = 25000.0f;
constexpr float kSunInnerRange = 20000.0f;
constexpr float kPieceWeldStep = 0.00001f;

float Axis(const Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
void SetAxis(Vec3& v, int a, float value) { (a == 0 ? v.x : a == 1 ? v.y : v.z) = value; }

// Applies only the rotation part of the matrix, with v as a row vector; the translation in m[12]
// to m[14] is left out.
Vec3 TurnBy(const Vec3& v, const Matrix4& m) {
  return Vec3(v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
              v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]);
}

// Centres the node's mesh on its origin and moves the node by the same
// amount the other way, so the geometry stays where it was.
void CentreNode(MeshNode* node) {
  Mesh* mesh = node->mesh;
  // One corner serves as a probe: the distance it moves is the shift Centre applied. If it goes
  // from x = 10 to x = 2, the shift is -8 and an unturned node moves by +8.
  const MeshVertex* corner = mesh->faces[0].vertices[0];
  const Vec3 before = corner->position;
  mesh->Centre();
  const Vec3 shift = corner->position - before;
  // The shift is measured in mesh space, so it is turned by the node's rotation before it can
  // change the position.
  node->position -= TurnBy(shift, node->local);
  node->UpdateBounds();
}

// Checks everything CentreNode and DivideNode dereference without a test of their own, down to the
// first corner of the first face.
bool Divisible(const MeshNode* node) {
  const Mesh* mesh = node->mesh;
  return mesh != nullptr && mesh->faceCount > 0 && mesh->vertexCount > 0 && mesh->faces != nullptr &&
         mesh->faces[0].count > 0 && mesh->faces[0].vertices != nullptr &&
         mesh->faces[0].vertices[0] != nullptr;
}

}  // namespace

bool DivisionBox::Contains(const Vec3& p) const {
  for (int a = 0; a < 3; ++a) {
    const float v = Axis(p, a);
    if (v < Axis(minimum, a)) return false;
    // The open upper end gives a point on a shared border to one box only: of 0 to 5 and 5 to 10,
    // the point 5 belongs to the second.
    if (closed[a] ? v > Axis(maximum, a) : v >= Axis(maximum, a)) return false;
  }
  return true;
}

void ResetShadowTests() { g_shadowTests = 0; }
int ShadowTestsMade() { return g_shadowTests; }

int ShadowRayTest(SceneRoot* scene, Vec3 lightPosition, Vec3 point) {
  // Counts before comparing, so ray number 200000 is still cast and the next call returns 1
  // without touching the scene.
  if (++g_shadowTests > kShadowTestLimit) return 1;
  Vec3 direction = lightPosition - point;
  direction.Normalize();
  Ray ray;
  ray.hit = point;
  ray.start = point;
  ray.direction = direction;
  RayHit hit;
  return hit.CastScene(scene, ray);
}

void SunDiffuse(Vec3* out, LightNode* sun, const Vec3* point, const Vec3* normal) {
  *out = Vec3(0.0f, 0.0f, 0.0f);
  sun->Illuminate(*point, *normal, *out);
  out->x = std::fmin(out->x, 1.0f);
  out->y = std::fmin(out->y, 1.0f);
  out->z = std::fmin(out->z, 1.0f);
}

void ComputeLevelLighting(Model3DS* level, Vec3 sunPosition, Vec3 sunColour) {
  ResetShadowTests();
  if (level == nullptr || level->root == nullptr) return;
  SceneRoot* scene = level->root;
  scene->Update();

  // Every mesh object in the render list, so shadow rays see the whole level.
  scene->renderList = nullptr;
  // link holds the address of the slot to fill next, so nodes are appended in order and the first
  // needs no special case.
  SceneNode** link = &scene->renderList;
  level->meshObjects.ForEach([&](MeshNode* node) {
    *link = node;
    link = &node->listLink;
  });
  *link = nullptr;

  const Vec3 sunWorld = sunPosition + scene->position;
  LightNode sun;
  sun.SetRange(kSunRange);
  sun.SetInnerRange(kSunInnerRange);
  sun.SetIntensity(1.0f);
  Matrix4 translation;
  MakeTranslation(translation, sunWorld);
  translation.Multiply(sun.world, scene->world);
  sun.local = sun.world;
  const Matrix4 sunMatrix = sun.world;
  const Vec3 sunAt = sun.WorldPosition();

  level->meshObjects.ForEach([&](MeshNode* node) {
    node->layerMask = 0;
    Mesh* mesh = node->mesh;
    if (mesh == nullptr) return;
    // The sun in the node's own frame, so local positions and normals serve.
    Matrix4 inverse;
    InverseRotation(inverse, node->world);
    const Vec3 localSun = TurnBy(sunAt - node->WorldPosition(), inverse);
    sun.world.m[12] = localSun.x;
    sun.world.m[13] = localSun.y;
    sun.world.m[14] = localSun.z;
    for (std::int32_t i = 0; i < mesh->vertexCount; ++i) {
      MeshVertex& v = mesh->vertices[i];
      // The shadow ray runs through the whole scene and needs the world position, while the
      // diffuse term above uses local space.
      const Vec3 w = v.position.Transform(node->world);
      Vec3 colour(kAmbientLight, kAmbientLight, kAmbientLight);
      Vec3 diffuse;
      SunDiffuse(&diffuse, &sun, &v.position, &v.normal);
      colour += diffuse;
      // Only the sun colour depends on the shadow ray; the diffuse term is added either way.
      // Ambient 0.1, diffuse 0.5 and sun 0.3 give 0.9 in the open and 0.6 in shadow.
      if (ShadowRayTest(scene, sunAt, w) == 0) colour += sunColour;
      v.r = std::fmin(colour.x, 1.0f);
      v.g = std::fmin(colour.y, 1.0f);
      v.b = std::fmin(colour.z, 1.0f);
    }
    sun.world = sunMatrix;
  });

  for (SceneNode* n = scene->renderList; n != nullptr;) {
    // The next node is read before its link is cleared, or the walk would stop after the first.
    SceneNode* following = n->listLink;
    n->listLink = nullptr;
    n = following;
  }
  scene->renderList = nullptr;
}

// Null corners are left out of both sum and count; a face with no usable corner gives the zero
// vector instead of dividing by zero.
Vec3 FaceCentroid(const Face& face) {
  Vec3 sum(0.0f, 0.0f, 0.0f);
  int used = 0;
  for (std::int32_t k = 0; k < face.count; ++k) {
    if (face.vertices[k] == nullptr) continue;
    sum += face.vertices[k]->position;
    ++used;
  }
  return used > 0 ? sum * (1.0f / float(used)) : sum;
}

// With size 200, a difference of 8 is 0.04 and matches, while 12 is 0.06 and does not. The negated
// comparison makes a NaN count as a mismatch.
int BoundsMatch(Vec3 a, Vec3 b, float size) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::fabs(Axis(a, axis) / size - Axis(b, axis) / size) <= kBoundsTolerance)) return 0;
  return 1;
}

void DivideNode(MeshNode* node, SceneNode* parent, int maxFaces, std::vector<MeshNode*>* pieces,
                int depth) {
  if (node == nullptr || !Divisible(node) || depth >= kMaxDivisionDepth) return;
  Mesh* mesh = node->mesh;
  mesh->ComputeBounds();
  const Vec3 m = mesh->boundsMin, M = mesh->boundsMax;
  const Vec3 e = M - m;
  const float diagonal = Length(e);
  if (!(diagonal > 0.0f)) return;  // every vertex in one point: nothing to split
  const float largest = std::fmax(e.x, std::fmax(e.y, e.z));

  DivisionBox boxes[8];
  for (int b = 0; b < 8; ++b) {
    for (int a = 0; a < 3; ++a) {
      // Bits 0, 1 and 2 of b choose the lower or upper side on x, y and z: box 5 is upper in x,
      // lower in y and upper in z.
      const int i = (b >> a) & 1;
      const float extent = Axis(e, a);
      // Extents of 100, 30 and 60 give a threshold of 40, so x and z are halved and y stays whole.
      // The boxes with the y bit set then lie beyond the mesh and stay empty, which leaves at most
      // four pieces.
      const bool split = extent >= kSplitShare * largest;
      const float from = split ? 0.5f * i : float(i);
      const float to = split ? 0.5f * i + 0.5f : float(i + 1);
      SetAxis(boxes[b].minimum, a, Axis(m, a) + extent * from);
      // The box reaching the mesh's far side keeps the faces lying on it,
      // and ends exactly there (m + e can round off M).
      boxes[b].closed[a] = (split ? i == 1 : i == 0);
      SetAxis(boxes[b].maximum, a, boxes[b].closed[a] ? Axis(M, a) : Axis(m, a) + extent * to);
    }
    boxes[b].radius = mesh->radius * 0.5f;
  }

  std::vector<int> boxOf(static_cast<std::size_t>(mesh->faceCount), -1);
  int faces[8] = {}, corners[8] = {};
  int placed = 0;
  for (std::int32_t f = 0; f < mesh->faceCount; ++f) {
    const Face& face = mesh->faces[f];
    // A face's centroid lies within the mesh's bounds; the mean of its
    // corners can round a little outside them, which must not lose the face.
    Vec3 c = FaceCentroid(face);
    for (int a = 0; a < 3; ++a) SetAxis(c, a, std::clamp(Axis(c, a), Axis(m, a), Axis(M, a)));
    for (int b = 0; b < 8; ++b) {
      if (!boxes[b].Contains(c)) continue;
      boxOf[std::size_t(f)] = b;
      ++faces[b];
      // Counts corners, not distinct vertices, because each corner first gets a vertex of its own
      // in the piece.
      corners[b] += face.count;
      ++placed;
      break;
    }
  }
  if (placed != mesh->faceCount) std::printf("WARNING! Polygon division mismatch! Likely corruption!\n");

  MeshNode* made[8] = {};
  int madeFaces = 0, fullSizeFaces = 0;
  for (int b = 0; b < 8; ++b) {
    if (faces[b] == 0) continue;
    auto* piece = new MeshNode(corners[b], faces[b]);
    Mesh* pm = piece->mesh;
    pm->boundsMin = boxes[b].minimum;
    pm->boundsMax = boxes[b].maximum;
    pm->radius = boxes[b].radius;
    int nextVertex = 0, nextFace = 0;
    for (std::int32_t f = 0; f < mesh->faceCount; ++f) {
      if (boxOf[std::size_t(f)] != b) continue;
      const Face& src = mesh->faces[f];
      Face& dst = pm->faces[nextFace++];
      dst.SetVertexCount(src.count);
      for (std::int32_t k = 0; k < src.count; ++k) {
        MeshVertex& v = pm->vertices[nextVertex++];
        if (src.vertices[k] != nullptr) v = *src.vertices[k];
        v.weldIndex = -1;
        dst.vertices[k] = &v;
      }
      dst.uv0 = src.uv0;  // shared with the source face, which outlives the piece
      dst.uv1 = src.uv1;
      dst.material = src.material;
      dst.normal = src.normal;
    }
    piece->name.Copy(node->name);
    piece->local = node->local;
    piece->position = node->position;
    piece->boundsMin = boxes[b].minimum;
    piece->boundsMax = boxes[b].maximum;
    piece->radius = boxes[b].radius;
    if (parent != nullptr) piece->AttachTo(parent);
    // Corners that shared a source vertex are separate copies until this point, which gives the
    // weld duplicates to join.
    pm->Weld(kPieceWeldStep);
    CentreNode(piece);
    made[b] = piece;
    madeFaces += faces[b];
    // The piece has been centred, so it is compared with the source bounds centred the same way: 0
    // to 100 becomes -50 to 50. A match means the piece still fills the source's full size.
    if (BoundsMatch(piece->boundsMin, m - (m + M) * 0.5f, diagonal) &&
        BoundsMatch(piece->boundsMax, M - (m + M) * 0.5f, diagonal))
      fullSizeFaces += faces[b];
  }

  // If 50 of 100 faces sit in full-size pieces, the share is 0.5 and the division is undone; with
  // 40 it stands. The test on madeFaces comes first to avoid dividing by zero.
  const bool stands = madeFaces > 0 && float(fullSizeFaces) / float(madeFaces) < kUndoShare;
  if (!stands) {
    for (MeshNode* piece : made) delete piece;  // deleting detaches
    return;
  }
  // The source stays attached until the division is known to stand, so an undone division leaves
  // it in the scene.
  node->Detach();
  for (MeshNode* piece : made) {
    if (piece == nullptr) continue;
    // Recorded before the recursion, so a piece that is divided further and detached is still in
    // the list for the caller to delete.
    if (pieces != nullptr) pieces->push_back(piece);
    if (piece->mesh->faceCount > maxFaces) DivideNode(piece, parent, maxFaces, pieces, depth + 1);
  }
}

void DivideLevelPolygons(Model3DS* level, int maxFaces, std::vector<MeshNode*>* pieces) {
  if (level == nullptr) return;
  if (maxFaces < kMinDivisionFaces) maxFaces = kMinDivisionFaces;
  // The nodes are collected first, so that no walk over the level's objects is under way while
  // DivideNode attaches and detaches nodes.
  std::vector<MeshNode*> objects;
  level->meshObjects.ForEach([&](MeshNode* node) { objects.push_back(node); });
  for (MeshNode* node : objects) {
    if (!Divisible(node)) continue;
    CentreNode(node);
    if (node->mesh->faceCount > maxFaces) DivideNode(node, node->parent, maxFaces, pieces);
  }
}
