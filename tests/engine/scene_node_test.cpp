// The tree, the matrix pass, aiming, cameras and lights.
#include "engine/scene/scene_node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/camera_node.h"
#include "engine/scene/light_node.h"
#include "engine/scene/mesh_node.h"
#include "engine/scene/scene_root.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

void ExpectVec(const Vec3& v, float x, float y, float z, float eps = 1e-4f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

// Rows 0 to 2 of a matrix are the node's x, y and z axes; the position sits in elements 12 to 14.
Vec3 Row(const Matrix4& m, int r) { return Vec3(m.m[r * 4], m.m[r * 4 + 1], m.m[r * 4 + 2]); }

TEST(SceneTreeTest, AttachPutsTheNodeFirstAndSpreadsTheRoot) {
  SceneRoot scene;
  SceneNode a, b, leaf;
  ASSERT_EQ(leaf.AttachTo(&a), 1);
  ASSERT_EQ(a.AttachTo(&scene), 1);
  // leaf was attached while a had no root yet, so attaching a has to pass the root down to it.
  EXPECT_EQ(leaf.root, &scene);  // the whole subtree takes the root
  ASSERT_EQ(b.AttachTo(&scene), 1);
  EXPECT_EQ(scene.child, &b);
  EXPECT_EQ(b.next, &a);
  EXPECT_EQ(a.prev, &b);
  EXPECT_EQ(scene.root, &scene);

  // Moving a node detaches it from its old place first.
  ASSERT_EQ(leaf.AttachTo(&b), 1);
  EXPECT_EQ(a.child, nullptr);
  EXPECT_EQ(b.child, &leaf);

  // Detaching the first child makes its sibling first.
  ASSERT_EQ(b.Detach(), 1);
  EXPECT_EQ(scene.child, &a);
  EXPECT_EQ(a.prev, nullptr);
  EXPECT_EQ(b.root, nullptr);
  EXPECT_EQ(leaf.root, nullptr);
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(b.Detach(), 0);
  EXPECT_EQ(b.AttachTo(nullptr), 0);
}

TEST(SceneTreeTest, AttachRefusesLoops) {
  SceneNode top, middle, bottom;
  middle.AttachTo(&top);
  bottom.AttachTo(&middle);
  EXPECT_EQ(top.AttachTo(&top), 0);
  // bottom already hangs below top, so this link would make top its own ancestor and a walk down
  // the tree would never end.
  EXPECT_EQ(top.AttachTo(&bottom), 0);
  EXPECT_EQ(top.parent, nullptr);
  EXPECT_EQ(bottom.parent, &middle);  // nothing was detached
}

TEST(SceneTreeTest, DeletingAParentOrphansItsChildren) {
  SceneRoot scene;
  auto* parent = new SceneNode;
  SceneNode first, second, grandchild;
  parent->AttachTo(&scene);
  first.AttachTo(parent);
  second.AttachTo(parent);
  grandchild.AttachTo(&first);
  // The children live on the stack, so the parent's destructor may only unlink them, not delete
  // them.
  delete parent;
  EXPECT_EQ(scene.child, nullptr);
  for (SceneNode* n : {&first, &second}) {
    EXPECT_EQ(n->parent, nullptr);
    EXPECT_EQ(n->next, nullptr);
    EXPECT_EQ(n->prev, nullptr);
    EXPECT_EQ(n->root, nullptr);
  }
  // Clearing the root reaches the whole subtree, but links inside that subtree stay as they were.
  EXPECT_EQ(grandchild.root, nullptr);
  EXPECT_EQ(grandchild.parent, &first);
  // Orphans can be attached again.
  EXPECT_EQ(second.AttachTo(&scene), 1);
  EXPECT_EQ(first.AttachTo(&scene), 1);
  EXPECT_EQ(scene.child, &first);
  EXPECT_EQ(first.next, &second);
}

TEST(SceneMatrixTest, ChildrenFollowTheirParentsWorldMatrix) {
  SceneRoot scene;
  SceneNode parent, child;
  parent.AttachTo(&scene);
  child.AttachTo(&parent);
  parent.position = Vec3(5, 0, 0);
  EulerMatrix(parent.local, 0, kHalfPi, 0);
  child.position = Vec3(0, 0, 3);
  scene.Update();
  EXPECT_EQ(CurrentScene(), &scene);
  // The quarter turn about Y takes (0, 0, 3) to (3, 0, 0); adding the parent's (5, 0, 0) gives 8.
  ExpectVec(child.WorldPosition(), 8, 0, 0);
  ExpectVec(parent.WorldPosition(), 5, 0, 0);
}

TEST(SceneMatrixTest, APivotTurnsTheNodeAboutThatPoint) {
  SceneRoot scene;
  SceneNode node;
  node.AttachTo(&scene);
  node.pivot = Vec3(1, 0, 0);
  EulerMatrix(node.local, 0, kHalfPi, 0);
  scene.Update();
  // (-1,0,0) x L = (0,0,1); + pivot = (1,0,1): the world origin of the node.
  ExpectVec(node.WorldPosition(), 1, 0, 1);

  // Without a parent the position is not applied.
  SceneRoot other;
  other.position = Vec3(9, 9, 9);
  other.Update();
  ExpectVec(other.WorldPosition(), 0, 0, 0);
}

TEST(SceneMatrixTest, AimingReachesTheWorldMatrixInTheSamePass) {
  SceneRoot scene;
  SceneNode eye, target, carried;
  eye.AttachTo(&scene);
  target.AttachTo(&scene);
  carried.AttachTo(&eye);
  target.position = Vec3(10, 0, 0);
  carried.position = Vec3(0, 0, 2);
  eye.SetTarget(&target);
  scene.Update();
  ExpectVec(Row(eye.world, 2), 1, 0, 0);  // Z points at the target
  // The x axis is up cross z: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  ExpectVec(Row(eye.world, 0), 0, 0, -1);
  ExpectVec(Row(eye.world, 1), 0, 1, 0);
  // Two units along the eye's new Z axis. This holds only if aiming comes before the children's
  // matrices are worked out.
  ExpectVec(carried.WorldPosition(), 2, 0, 0);
}

TEST(SceneMatrixTest, LookingStraightUpOrDownStillGivesABasis) {
  // The view direction is parallel to the vertical, where a cross product of the two is zero and
  // gives no side axis. x must then be (1, 0, 0); the sign of the y axis is left open.
  for (float y : {10.0f, -10.0f}) {
    SceneNode node;
    node.LookAt(Vec3(0, y, 0), Vec3(0, -1, 0));
    const Vec3 x = Row(node.local, 0), yAxis = Row(node.local, 1), z = Row(node.local, 2);
    ExpectVec(x, 1, 0, 0);
    ExpectVec(z, 0, y > 0 ? 1.0f : -1.0f, 0);
    EXPECT_NEAR(Length(yAxis), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(yAxis, z), 0.0f, 1e-5f);
  }
}

TEST(CameraNodeTest, SettersClampAndRecomputeTheVolume) {
  CameraNode camera;
  EXPECT_EQ(camera.type, NODE_CAMERA);
  EXPECT_NE(camera.flags & kNodeHidden, 0u);
  // Half the view's width at the far plane is far / zoom, about 764. The radius runs from the eye
  // to a far corner, about 1615.
  const float w = 1200.0f / 1.5707964f;
  EXPECT_NEAR(camera.radius, std::sqrt(1200.0f * 1200.0f + 2 * w * w), 1e-2f);
  ExpectVec(camera.boundsMin, w, w, 1200, 1e-2f);

  // Near is held between 0 and far, and far may not drop below near, so 5000 becomes 1200 and a
  // far of 1 becomes 2.
  camera.SetNear(5000);
  EXPECT_EQ(camera.nearZ, 1200.0f);
  camera.SetNear(-3);
  EXPECT_EQ(camera.nearZ, 0.0f);
  camera.SetNear(2);
  camera.SetFar(1);
  EXPECT_EQ(camera.farZ, 2.0f);
  camera.SetFov(-1);
  EXPECT_EQ(camera.zoom, 0.0f);

  camera.SetFar(100);
  camera.SetFov(1.0f);  // a 90 degree view: side planes at 45 degrees
  // This pointer is read again after later setters, so they must recompute the planes in place
  // rather than allocate new ones.
  const Plane* p = camera.planes->planes;
  ExpectVec(p[0].normal, 0.70710678f, 0, 0.70710678f);
  ExpectVec(p[4].normal, 0, 0, 1);
  EXPECT_NEAR(p[4].distance, 2.0f, 1e-5f);
  EXPECT_NEAR(p[5].distance, -100.0f, 1e-4f);
  EXPECT_EQ(p[0].flagA, 1);

  camera.SetPerspective(0);
  camera.SetWindow(1, -30);
  camera.SetWindow(4, -40);
  // Narrowing the left and bottom sides leaves the radius alone, because the opposite sides are
  // still at 100.
  EXPECT_NEAR(camera.radius, std::sqrt(100.0f * 100 + 100 * 100 + 100 * 100), 1e-3f);
  // boundsMin holds left, top and far, and boundsMax right, bottom and near, so min is not below
  // max on every axis.
  ExpectVec(camera.boundsMin, -30, 100, 100);
  ExpectVec(camera.boundsMax, 100, -40, 2);
  EXPECT_NEAR(p[0].distance, -30.0f, 1e-5f);
  EXPECT_NEAR(p[1].distance, -100.0f, 1e-5f);
}

TEST(LightNodeTest, DefaultsAndSetters) {
  PointLight point;
  EXPECT_EQ(point.type, NODE_LIGHT);
  EXPECT_EQ(point.kind, kLightPoint);
  EXPECT_EQ(point.radius, 100.0f);
  EXPECT_NE(point.boundsFlags & kBoundsBounded, 0u);
  point.SetIntensity(2.0f);
  point.SetRange(50.0f);
  EXPECT_EQ(point.radius, 50.0f);
  // 2 / 50 = 0.04: the quotient has to follow a range that is set after the intensity.
  EXPECT_FLOAT_EQ(point.intensityOverRange, 0.04f);
  DirectionalLight sun;
  EXPECT_EQ(sun.kind, kLightDirectional);
  EXPECT_EQ(sun.boundsFlags & kBoundsBounded, 0u);
}

TEST(LightNodeTest, IlluminateAddsDiffuseLight) {
  PointLight lamp;
  lamp.SetRange(100.0f);
  lamp.SetIntensity(2.0f);
  lamp.colour[1] = 0.5f;
  // No Update runs here, so the position is written straight into the world matrix.
  lamp.world.m[13] = 50.0f;  // at (0, 50, 0): half its range above the point
  Vec3 colour(0.1f, 0.1f, 0.1f);
  lamp.Illuminate(Vec3(0, 0, 0), Vec3(0, 1, 0), colour);
  // intensity x cos x (1 - d / range) = 2 x 1 x 0.5
  EXPECT_NEAR(colour.x, 0.1f + 1.0f, 1e-3f);
  EXPECT_NEAR(colour.y, 0.1f + 0.5f, 1e-3f);

  Vec3 away(0, 0, 0), beyond(0, 0, 0);
  lamp.Illuminate(Vec3(0, 0, 0), Vec3(0, -1, 0), away);       // facing away
  // The lamp is at y = 50, so this point is 110 away with a range of 100.
  lamp.Illuminate(Vec3(0, -60, 0), Vec3(0, 1, 0), beyond);    // out of range
  ExpectVec(away, 0, 0, 0);
  ExpectVec(beyond, 0, 0, 0);

  DirectionalLight sun;  // shines along its Z row: (0, 0, 1)
  Vec3 lit(0, 0, 0), unlit(0, 0, 0);
  // The cosine is taken against the Z row itself, so a normal pointing along the light is lit: 0.8
  // x 1 = 0.8. The position plays no part, and negative cosines add nothing.
  sun.Illuminate(Vec3(5, 5, 5), Vec3(0, 0.6f, 0.8f), lit);
  sun.Illuminate(Vec3(5, 5, 5), Vec3(0, 0, -1), unlit);
  ExpectVec(lit, 0.8f, 0.8f, 0.8f);
  ExpectVec(unlit, 0, 0, 0);
}

TEST(MeshNodeTest, CopiesShareTheMeshAndFreeItOnce) {
  auto* original = new MeshNode(3, 1);
  original->name.Assign("rock");
  original->mesh->vertices[0].position = Vec3(0, 4, 0);
  auto* copy = new MeshNode;
  copy->CopyFrom(*original);
  EXPECT_EQ(copy->mesh, original->mesh);
  EXPECT_EQ(copy->lod, original->lod);
  EXPECT_STREQ(copy->name.CStr(), "rock");
  // The original never had UpdateBounds called here, so the radius of 4, the distance to (0, 4,
  // 0), comes from the copying.
  EXPECT_EQ(copy->radius, 4.0f);
  EXPECT_EQ(copy->boundsFlags, 3u);
  // Made from the copy, not the original, and the last to hold the mesh, so the vertices must
  // outlive both deletes.
  MeshNode third;
  third.CopyFrom(*copy);
  delete original;  // the copies keep the mesh alive
  EXPECT_EQ(copy->mesh->vertexCount, 3);
  delete copy;
  EXPECT_EQ(third.mesh->vertices[0].position.y, 4.0f);
}

}  // namespace
