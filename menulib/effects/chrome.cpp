/*
 * Gives a mesh smooth vertex normals and turns them into texture coordinates that follow the
 * camera. SmoothNormals rebuilds the normals from the faces; ChromeMapMesh reads whatever normals
 * the vertices hold, so smoothing has to come first where a smooth reflection is wanted. The
 * mapping stores its result in the vertices, then copies it to the corners of the faces.
 */
#include "menulib/effects/chrome.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/math/matrix4.h"
#include "engine/math/render_vertex.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/mesh.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"

namespace {

// A vertex's first texture coordinates live where RenderVertex keeps uv0.
constexpr std::size_t kVertexUv0Offset = offsetof(RenderVertex, uv0) - offsetof(MeshVertex, spare);

Vec2 VertexUv0(const MeshVertex& v) {
  Vec2 uv;
  std::memcpy(&uv, v.spare + kVertexUv0Offset, sizeof uv);
  return uv;
}

void SetVertexUv0(MeshVertex& v, const Vec2& uv) {
  std::memcpy(v.spare + kVertexUv0Offset, &uv, sizeof uv);
}

Vec3 UnitFromTo(const Vec3& from, const Vec3& to) {
  Vec3 d = to - from;
  d.Normalize();  // a zero-length edge stays zero
  return d;
}

}  // namespace

void SmoothNormals(MeshNode* node) {
  if (node == nullptr || node->mesh == nullptr) return;
  Mesh& mesh = *node->mesh;
  // The loop below adds to these normals, so they have to start from zero.
  for (std::int32_t i = 0; i < mesh.vertexCount; ++i) mesh.vertices[i].normal.Set(0, 0, 0);

  for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
    const Face& face = mesh.faces[f];
    const std::int32_t n = face.count;
    if (face.vertices == nullptr) continue;
    for (std::int32_t i = 0; i < n; ++i) {
      MeshVertex* corner = face.vertices[i];
      // Adding n keeps the remainder from going negative: with n = 4, corner 0 has corner 3 before
      // it and corner 1 after it.
      const MeshVertex* before = face.vertices[(i - 1 + n) % n];
      const MeshVertex* after = face.vertices[(i + 1) % n];
      if (corner == nullptr || before == nullptr || after == nullptr) continue;
      const Vec3 e1 = UnitFromTo(corner->position, before->position);
      const Vec3 e2 = UnitFromTo(corner->position, after->position);
      // Rounding can push the dot of two unit vectors just past 1.
      const float angle = std::acos(std::clamp(Dot(e1, e2), -1.0f, 1.0f));
      // Weighting by angle makes the result independent of how a flat side is cut: a square corner
      // counts 90 degrees whole, or 45 + 45 when a diagonal runs through it.
      corner->normal += face.normal * angle;
    }
  }

  for (std::int32_t i = 0; i < mesh.vertexCount; ++i) {
    Vec3& normal = mesh.vertices[i].normal;
    if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f) continue;
    normal.Normalize();  // lengths outside (0, 2], NaN included, give zero
  }
}

void ChromeMapMesh(const Matrix4* local, const Vec3* position, MeshNode* node,
                   const CameraNode* camera, std::int32_t uvSet, float vOffset) {
  if (local == nullptr || position == nullptr || node == nullptr || node->mesh == nullptr ||
      camera == nullptr) {
    return;
  }
  Mesh& mesh = *node->mesh;

  Matrix4 cameraTransposed, normalMatrix;
  Transposed(cameraTransposed, camera->local);
  // Normals need only the turn into view space, so no translation enters here; for a pure rotation
  // the transpose is the inverse.
  local->Multiply(normalMatrix, cameraTransposed);

  Matrix4 toNode, fromCamera, cameraInverse, positionMatrix;
  MakeTranslation(toNode, *position);
  MakeTranslation(fromCamera, camera->position.Negated());
  InverseRotation(cameraInverse, camera->local);
  // Order matters: turn the node, move it to its position, subtract the camera position, then undo
  // the camera's rotation.
  local->Multiply(positionMatrix, toNode);
  positionMatrix.Multiply(positionMatrix, fromCamera);
  positionMatrix.Multiply(positionMatrix, cameraInverse);

  for (std::int32_t i = 0; i < mesh.vertexCount; ++i) {
    MeshVertex& v = mesh.vertices[i];
    const Vec3 n = v.normal.Transform(normalMatrix);
    Vec3 d = v.position.Transform(positionMatrix);
    d.Normalize();
    // A normal with n.x = 0 gives u = 0.5. With n.x = 1 and d.x = 0, u is 1; with d.x = -0.5 it is
    // 1.25, so coordinates can leave 0 to 1.
    SetVertexUv0(v, Vec2{(1.0f + n.x * (1.0f - d.x)) * 0.5f, (1.0f + n.y * (1.0f - d.y)) * 0.5f});
  }

  for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
    Face& face = mesh.faces[f];
    Vec2* uv = uvSet == 0 ? face.uv0 : uvSet == 1 ? face.uv1 : nullptr;
    if (uv == nullptr || face.vertices == nullptr) continue;
    for (std::int32_t i = 0; i < face.count; ++i) {
      if (face.vertices[i] == nullptr) continue;
      const Vec2 c = VertexUv0(*face.vertices[i]);
      // The offset goes on a fresh copy, so it does not build up over repeated calls.
      uv[i] = Vec2{c.u, c.v + vOffset};
    }
  }
}
