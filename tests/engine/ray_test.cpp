#include "engine/ray.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "engine/mesh.h"
#include "engine/ray_hit.h"
#include "engine/scene/camera_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"

namespace {

// One triangle (0,0,0), (1,0,0), (0,1,0) facing +z, normals computed.
struct Triangle {
  Mesh mesh{3, 1};
  Triangle() {
    mesh.vertices[0].position = Vec3(0, 0, 0);
    mesh.vertices[1].position = Vec3(1, 0, 0);
    mesh.vertices[2].position = Vec3(0, 1, 0);
    for (int k = 0; k < 3; ++k) mesh.faces[0].vertices[k] = &mesh.vertices[k];
    mesh.ComputeNormals();
  }
  const Face& face() const { return mesh.faces[0]; }
};

Ray MakeRay(Vec3 start, Vec3 direction) {
  Ray r;
  r.hit = Vec3(-99, -99, -99);
  r.start = start;
  r.direction = direction;
  return r;
}

TEST(RayFace, HitsOnlyTheFrontInsideTheEdges) {
  const Triangle tri;
  struct Case {
    Vec3 start, direction;
    int hit;
    Vec3 point;
  };
  const Case cases[] = {
      {{0.2f, 0.2f, 5}, {0, 0, -1}, 1, {0.2f, 0.2f, 0}},  // front side
      {{0.2f, 0.2f, -5}, {0, 0, 1}, 0, {}},               // back side
      {{0.2f, 0.2f, 5}, {0, 0, 1}, 0, {}},                // turned away
      {{0.2f, 0.2f, 5}, {1, 0, 0}, 0, {}},                // parallel
      {{0.8f, 0.8f, 5}, {0, 0, -1}, 0, {}},               // outside the hypotenuse
      {{-0.1f, 0.5f, 5}, {0, 0, -1}, 0, {}},              // outside the left edge
      {{0, 0, 1}, {0.6f, 0, -0.8f}, 1, {0.75f, 0, 0}},    // on an edge counts
  };
  for (const Case& c : cases) {
    Ray r = MakeRay(c.start, c.direction);
    EXPECT_EQ(RayFace(r, tri.face()), c.hit) << c.start.x << " " << c.start.z;
    if (c.hit) {
      EXPECT_NEAR(r.hit.x, c.point.x, 1e-5f);
      EXPECT_NEAR(r.hit.y, c.point.y, 1e-5f);
      EXPECT_NEAR(r.hit.z, c.point.z, 1e-5f);
      EXPECT_NEAR(RaySegmentLength(r), Length(c.point - c.start), 1e-5f);
    } else {
      EXPECT_EQ(r.hit.x, -99);  // untouched on a miss
    }
  }
}

TEST(RaySphere, NearestHitInFrontOfTheStart) {
  struct Case {
    Vec3 start, direction;
    int hit;
    float hitX;
  };
  // Sphere of radius 1 at (5, 0, 0).
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 1, 4},   // outside: near side
      {{5, 0, 0}, {1, 0, 0}, 1, 6},   // inside: the far side (t0 < 0 uses t1)
      {{10, 0, 0}, {1, 0, 0}, 0, 0},  // behind the start
      {{0, 2, 0}, {1, 0, 0}, 0, 0},   // passes by
      {{0, 1, 0}, {1, 0, 0}, 1, 5},   // grazes
  };
  for (const Case& c : cases) {
    Ray r = MakeRay(c.start, c.direction);
    EXPECT_EQ(RaySphere(r, Vec3(5, 0, 0), 1), c.hit) << c.start.x << " " << c.start.y;
    if (c.hit) {
      EXPECT_NEAR(r.hit.x, c.hitX, 1e-4f);
    }
  }
}

// A 2 x 2 square in its XY plane facing -Z (towards a camera at the origin).
MeshNode* Square(float z) {
  auto* node = new MeshNode(4, 2);
  Mesh& mesh = *node->mesh;
  const Vec3 corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  for (int i = 0; i < 4; ++i) mesh.vertices[i].position = corners[i];
  const int faces[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < 3; ++k) mesh.faces[f].vertices[k] = &mesh.vertices[faces[f][k]];
  mesh.ComputeNormals();
  node->UpdateBounds();
  node->position = Vec3(0, 0, z);
  return node;
}

struct Scene {
  SceneRoot root;
  CameraNode camera;
  std::unique_ptr<MeshNode> near{Square(10)}, far{Square(20)}, turned{Square(5)};
  Scene() {
    camera.AttachTo(&root);
    for (MeshNode* n : {near.get(), far.get(), turned.get()}) n->AttachTo(&root);
    turned->local.SetEulerRotation(0, std::numbers::pi_v<float>, 0);  // its back to the camera
    far->position.x = 3;
    root.Update();
    root.Prepare(&camera);
  }
  ~Scene() {
    for (MeshNode* n : {near.get(), far.get(), turned.get()}) n->Detach();
    camera.Detach();
  }
};

TEST(RayHit, NearestFrontFaceOfTheListedMeshes) {
  Scene scene;
  RayHit hit;
  Ray ray = MakeRay(Vec3(0.5f, 0.2f, 0), Vec3(0, 0, 1));  // segment shorter than the distance
  ASSERT_EQ(hit.CastScene(&scene.root, ray), 1);
  EXPECT_EQ(hit.node, scene.near.get());
  ASSERT_NE(hit.face, nullptr);
  EXPECT_NEAR(ray.hit.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ray.hit.y, 0.2f, 1e-5f);
  EXPECT_NEAR(ray.hit.z, 10, 1e-4f);

  // Through the turned square's back (z = 5): not hit. Beside the near
  // square, onto the far one.
  ray = MakeRay(Vec3(3.5f, 0, 0), Vec3(0, 0, 40));
  ASSERT_EQ(hit.CastScene(&scene.root, ray), 1);
  EXPECT_EQ(hit.node, scene.far.get());
  EXPECT_NEAR(ray.hit.z, 20, 1e-4f);

  // From behind looking back: the near square shows its back, the turned one
  // its front.
  ray = MakeRay(Vec3(0, 0, 30), Vec3(0, 0, -1));
  ASSERT_EQ(hit.CastScene(&scene.root, ray), 1);
  EXPECT_EQ(hit.node, scene.turned.get());
  EXPECT_NEAR(ray.hit.z, 5, 1e-4f);

  // Away from every square.
  ray = MakeRay(Vec3(0, 0, 0), Vec3(0, 1, 0));
  EXPECT_EQ(hit.CastScene(&scene.root, ray), 0);
  EXPECT_EQ(hit.node, nullptr);
  EXPECT_EQ(ray.hit.x, -99);
}

TEST(RayHit, EmptyRenderListHitsNothing) {
  SceneRoot root;
  RayHit hit;
  Ray ray = MakeRay(Vec3(0, 0, 0), Vec3(0, 0, 1));
  EXPECT_EQ(hit.CastScene(&root, ray), 0);
  EXPECT_EQ(hit.CastScene(nullptr, ray), 0);
  EXPECT_EQ(ray.hit.x, -99);
}

}  // namespace
