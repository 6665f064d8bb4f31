// Smooth normals and chrome coordinates on small hand-built meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/math/matrix4.h"
#include "engine/math/render_vertex.h"
#include "engine/mesh.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "menulib/effects/chrome.h"

namespace {

struct FaceSpec {
  std::vector<int> corners;
  Vec3 normal;
};

// A node whose mesh has the given positions and faces; each face carries the
// given normal.
std::unique_ptr<MeshNode> MakeNode(const std::vector<Vec3>& positions,
                                   const std::vector<FaceSpec>& faces) {
  auto node = std::make_unique<MeshNode>(static_cast<int>(positions.size()),
                                         static_cast<int>(faces.size()));
  Mesh& mesh = *node->mesh;
  for (std::size_t i = 0; i < positions.size(); ++i) mesh.vertices[i].position = positions[i];
  for (std::size_t f = 0; f < faces.size(); ++f) {
    Face& face = mesh.faces[f];
    face.SetVertexCount(static_cast<int>(faces[f].corners.size()));
    for (std::size_t c = 0; c < faces[f].corners.size(); ++c) {
      face.vertices[c] = &mesh.vertices[faces[f].corners[c]];
    }
    face.normal = faces[f].normal;
  }
  return node;
}

void ExpectVec(const Vec3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

Vec2 VertexUv0(const MeshVertex& v) {
  RenderVertex rv;
  std::memcpy(&rv, &v, sizeof rv);
  return rv.uv0;
}

Matrix4 Identity() {
  Matrix4 m;
  m.SetIdentity();
  return m;
}

TEST(SmoothNormals, CubeCornersPointOutAlongTheDiagonal) {
  std::vector<Vec3> p;
  for (int i = 0; i < 8; ++i) p.emplace_back(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
  auto node = MakeNode(p, {{{1, 3, 7, 5}, {1, 0, 0}},
                           {{0, 4, 6, 2}, {-1, 0, 0}},
                           {{2, 6, 7, 3}, {0, 1, 0}},
                           {{0, 1, 5, 4}, {0, -1, 0}},
                           {{4, 5, 7, 6}, {0, 0, 1}},
                           {{0, 2, 3, 1}, {0, 0, -1}}});
  SmoothNormals(node.get());
  const float k = 1.0f / std::sqrt(3.0f);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    ExpectVec(node->mesh->vertices[i].normal, p[i].x * k, p[i].y * k, p[i].z * k);
  }
}

TEST(SmoothNormals, FlatSquareKeepsTheFaceNormalAndUnusedVerticesStayZero) {
  auto node = MakeNode({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}},
                       {{{0, 1, 2}, {0, 0, 1}}, {{0, 2, 3}, {0, 0, 1}}});
  node->mesh->vertices[4].normal.Set(3, 3, 3);  // stale value must go
  SmoothNormals(node.get());
  for (int i = 0; i < 4; ++i) ExpectVec(node->mesh->vertices[i].normal, 0, 0, 1);
  ExpectVec(node->mesh->vertices[4].normal, 0, 0, 0);
}

TEST(SmoothNormals, EachFaceIsWeightedByItsCornerAngle) {
  // Vertex 0 is a 90-degree corner of a face facing +z and a 45-degree corner
  // of a face facing +x: the sum is (pi/4, 0, pi/2).
  auto node = MakeNode({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}},
                       {{{0, 1, 2}, {0, 0, 1}}, {{0, 3, 4}, {1, 0, 0}}});
  SmoothNormals(node.get());
  const float k = 1.0f / std::sqrt(5.0f);
  ExpectVec(node->mesh->vertices[0].normal, k, 0, 2 * k);
}

TEST(SmoothNormals, AFlatCornerWhoseDotRoundsPastOneAddsNothing) {
  // The two edges of face 0 at vertex 0 point the same way; their unit
  // vectors' dot rounds to just above 1. The corner must add nothing rather
  // than spoil the sum, so vertex 0 keeps face 1's normal.
  const Vec3 e(0.1f + 6 * 0.0137f, 0.3f + 6 * 0.0071f, 0.7f - 6 * 0.0023f);
  auto node = MakeNode({{0, 0, 0}, e, e * 3.0f, {0, 1, 0}, {0, 0, 1}},
                       {{{0, 1, 2}, {0, 0, 1}}, {{0, 3, 4}, {1, 0, 0}}});
  SmoothNormals(node.get());
  ExpectVec(node->mesh->vertices[0].normal, 1, 0, 0);
}

TEST(SmoothNormals, NullNodeOrMeshIsIgnored) {
  SmoothNormals(nullptr);
  MeshNode node;
  delete node.mesh;
  node.mesh = nullptr;
  SmoothNormals(&node);
}

class ChromeMap : public ::testing::Test {
 protected:
  void SetUp() override {
    node = MakeNode({{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, {{{0, 1, 2}, {0, 0, -1}}});
    Face& face = node->mesh->faces[0];
    for (int i = 0; i < 3; ++i) {
      face.uv0[i] = Vec2(7, 7);
      face.uv1[i] = Vec2(9, 9);
    }
    camera.local.SetIdentity();
    camera.position.Set(0, 0, 0);
  }
  void Map(std::int32_t uvSet, float vOffset) {
    const Matrix4 local = Identity();
    const Vec3 position(0, 0, 0);
    ChromeMapMesh(&local, &position, node.get(), &camera, uvSet, vOffset);
  }

  std::unique_ptr<MeshNode> node;
  CameraNode camera;
};

TEST_F(ChromeMap, MapsViewSpaceNormalsAndZeroNormalsToTheCentre) {
  MeshVertex* v = node->mesh->vertices;
  v[0].normal.Set(1, 0, 0);  // at (0, 0, 5): d = (0, 0, 1)
  v[1].normal.Set(0, 0, 0);
  v[2].normal.Set(0, -1, 0);  // at (0, 1, 5): d.y = 1/sqrt(26)
  Map(1, 0.0f);
  EXPECT_NEAR(VertexUv0(v[0]).u, 1.0f, 1e-6f);
  EXPECT_NEAR(VertexUv0(v[0]).v, 0.5f, 1e-6f);
  EXPECT_NEAR(VertexUv0(v[1]).u, 0.5f, 1e-6f);
  EXPECT_NEAR(VertexUv0(v[1]).v, 0.5f, 1e-6f);
  EXPECT_NEAR(VertexUv0(v[2]).u, 0.5f, 1e-6f);
  EXPECT_NEAR(VertexUv0(v[2]).v, (1.0f - (1.0f - 1.0f / std::sqrt(26.0f))) / 2, 1e-6f);
}

TEST_F(ChromeMap, WritesOnlyTheChosenFaceSetAndOffsetsItsV) {
  node->mesh->vertices[0].normal.Set(1, 0, 0);
  Map(1, 0.25f);
  const Face& face = node->mesh->faces[0];
  EXPECT_NEAR(face.uv1[0].u, 1.0f, 1e-6f);
  EXPECT_NEAR(face.uv1[0].v, 0.75f, 1e-6f);
  EXPECT_NEAR(VertexUv0(node->mesh->vertices[0]).v, 0.5f, 1e-6f);  // no offset in vertices
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.uv0[i].u, 7.0f);

  Map(0, 0.0f);
  EXPECT_NEAR(face.uv0[0].u, 1.0f, 1e-6f);
  EXPECT_NEAR(face.uv0[0].v, 0.5f, 1e-6f);
}

TEST_F(ChromeMap, FollowsTheCameraTurnAndPosition) {
  // The camera looks along world +x from (-5, 0, 0); its right is world -z.
  EulerMatrix(camera.local, 0, 1.5707964f, 0);
  camera.position.Set(-5, 0, 0);
  MeshVertex& v = node->mesh->vertices[0];
  v.position.Set(0, 0, 0);
  v.normal.Set(0, 0, -1);  // points to the camera's right
  Map(1, 0.0f);
  EXPECT_NEAR(VertexUv0(v).u, 1.0f, 1e-5f);
  EXPECT_NEAR(VertexUv0(v).v, 0.5f, 1e-5f);
}

}  // namespace
