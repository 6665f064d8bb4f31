/*
 * Fires rays at small hand-built scenes to check the collision list and the sweep over it, and
 * tests two matrix helpers on their own. The order of steps matters: place and attach nodes,
 * update the scene so that world matrices are current, build the list, then sweep. The list is
 * shared by the whole process and holds plain node pointers, so it is cleared before its nodes are
 * deleted. A sweep returns 1 or 0, reports node and face through the RayHit and writes the world
 * point into the ray's own hit field.
 */
#include "game/level/collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ray.h"
#include "engine/ray_hit.h"
#include "engine/scene/camera_node.h"
#include "tests/world/world_fixtures.h"

namespace {

using world_test::Square;

Ray RayFrom(const Vec3& start, const Vec3& direction) {
  Ray r;
  r.hit = Vec3(0, 0, 0);
  r.start = start;
  r.direction = direction;
  return r;
}

// One square named `name` at z = 10 facing a ray from the origin along +z.
struct OneTarget {
  explicit OneTarget(const char* name) {
    node = Square(name, 5.0f);
    node->position = Vec3(0, 0, 10);
    node->AttachTo(&root);
    root.Update();
    BuildCollisionList(&root);
  }
  ~OneTarget() {
    ClearCollisionList();
    delete node;
  }
  // The extra argument is one more name for the sweep to skip; the default matches no target here.
  int Sweep(int mode, const char* extra = "nothing") {
    Ray r = RayFrom(Vec3(0, 0, 0), Vec3(0, 0, 1));
    RayHit hit;
    return SweepTest(&hit, nullptr, &r, 100.0f, mode, extra);
  }
  SceneRoot root;
  MeshNode* node;
};

TEST(SweepTest, SkipsNamesByModeWithoutRegardToCase) {
  struct Case {
    const char* name;
    // Expected result per mode. Movement passes through players and flags, pellets through rail
    // bounces and lights other than Light03, and both through water and the extra name. Mode 0
    // skips nothing here.
    int mode0, mode1, mode2;
  } cases[] = {
      {"PlayerMesh", 1, 0, 1}, {"BotPlayer", 1, 0, 1},   {"WATER", 1, 0, 0},
      {"RailBounce7", 1, 1, 0}, {"railbounce", 1, 1, 0}, {"Light01", 1, 1, 0},
      {"light", 1, 1, 0},       {"Light03", 1, 1, 1},     {"redflag", 1, 0, 1},
      {"BlueFlag", 1, 0, 1},    {"Wall", 1, 1, 1},        {"Crate", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneTarget target(c.name);
    EXPECT_EQ(target.Sweep(0, "crate"), c.mode0);
    EXPECT_EQ(target.Sweep(kSweepMovement, "crate"), c.mode1);
    EXPECT_EQ(target.Sweep(kSweepPellet, "crate"), c.mode2);
  }
}

TEST(SweepTest, FindsTheNearestFrontFaceAndItsWorldPoint) {
  SceneRoot root;
  // A turned, moved square: its faces look along -x in the world at x = 20.
  MeshNode* side = Square("side", 5.0f, Vec3(0, 0, -1));
  side->local.SetEulerRotation(0.0f, -1.5707964f, 0.0f);
  side->position = Vec3(20, 1, 0);
  side->AttachTo(&root);
  MeshNode* nearer = Square("nearer", 5.0f, Vec3(0, 0, -1));
  MeshNode* behind = Square("behind", 5.0f, Vec3(0, 0, -1));
  root.Update();
  // Check which way the turned square faces before relying on it.
  const Vec3 worldNormal = Vec3(0, 0, -1).Transform(side->world) - side->WorldPosition();
  ASSERT_NEAR(std::fabs(worldNormal.x), 1.0f, 1e-4f);
  const float sign = worldNormal.x < 0 ? 1.0f : -1.0f;  // rays run against the normal
  nearer->position = Vec3(0, 0, 0);
  behind->position = Vec3(0, 0, 0);
  BuildCollisionList(&root);
  // The other two squares are not attached yet, so only the side is listed.
  ASSERT_EQ(GetCollisionList().count, 1);

  // Starts 15 in front of the face and 1 above the square's centre, so a hit at y = 2 must be the
  // ray's own point and not the node's position.
  Ray r = RayFrom(Vec3(20 - sign * 15, 2, 0), Vec3(sign, 0, 0));
  RayHit hit;
  ASSERT_EQ(SweepTest(&hit, nullptr, &r, 50.0f, 0, nullptr), 1);
  EXPECT_EQ(hit.node, side);
  ASSERT_NE(hit.face, nullptr);
  EXPECT_NEAR(r.hit.x, 20.0f, 1e-3f);
  EXPECT_NEAR(r.hit.y, 2.0f, 1e-3f);
  EXPECT_NEAR(r.hit.z, 0.0f, 1e-3f);

  // Out of reach: |origin - position| > reach + radius.
  Ray far = RayFrom(Vec3(20 - sign * 15, 2, 0), Vec3(sign, 0, 0));
  // The start is about 15.03 from the node (15 along x, 1 along y), while reach plus radius comes
  // to 14.5. The RayHit still holds the earlier hit, so the sweep has to reset its node.
  EXPECT_EQ(SweepTest(&hit, nullptr, &far, 15.0f - side->radius - 0.5f, 0, nullptr), 0);
  EXPECT_EQ(hit.node, nullptr);

  // The reverse ray meets only back faces.
  Ray back = RayFrom(Vec3(20 + sign * 15, 2, 0), Vec3(-sign, 0, 0));
  EXPECT_EQ(SweepTest(&hit, nullptr, &back, 50.0f, 0, nullptr), 0);

  // Two squares on one ray: the nearer one wins, also when listed last.
  nearer->position = Vec3(0, 0, 10);
  behind->position = Vec3(0, 0, 30);
  behind->AttachTo(&root);
  nearer->AttachTo(&root);
  root.Update();
  // The list is a snapshot: nodes attached since the last build are missing from it until it is
  // built again.
  BuildCollisionList(&root);
  Ray ahead = RayFrom(Vec3(0, 0, 0), Vec3(0, 0, 1));
  ASSERT_EQ(SweepTest(&hit, nullptr, &ahead, 100.0f, 0, nullptr), 1);
  EXPECT_EQ(hit.node, nearer);
  EXPECT_NEAR(ahead.hit.z, 10.0f, 1e-3f);
  ClearCollisionList();
  delete side;
  delete nearer;
  delete behind;
}

TEST(SweepTest, StartInsideTheSphereStillTestsFaces) {
  OneTarget target("wall");
  Ray r = RayFrom(Vec3(1, 1, 9), Vec3(0, 0, 1));  // radius ~7 about (0, 0, 10)
  RayHit hit;
  // A reach of 0 is enough, as the start is about 1.73 from the centre and so well inside the
  // radius. The hit lies 1 ahead, which shows that reach limits the sphere check and not the
  // distance to the face.
  ASSERT_EQ(SweepTest(&hit, nullptr, &r, 0.0f, 0, nullptr), 1);
  EXPECT_NEAR(r.hit.z, 10.0f, 1e-3f);
  // Starting past the square, nothing is hit.
  Ray past = RayFrom(Vec3(1, 1, 11), Vec3(0, 0, 1));
  // This start is inside the sphere too, but the square at z = 10 now lies behind it.
  EXPECT_EQ(SweepTest(&hit, nullptr, &past, 0.0f, 0, nullptr), 0);
}

TEST(SweepTest, SkipsNodesWithoutMeshesAndFacesUnderThreeCorners) {
  SceneRoot root;
  MeshNode* empty = Square("empty", 5.0f);
  delete empty->mesh;
  empty->mesh = nullptr;
  empty->position = Vec3(0, 0, 5);
  empty->AttachTo(&root);
  MeshNode* degenerate = Square("degenerate", 5.0f);
  for (int f = 0; f < 2; ++f) degenerate->mesh->faces[f].count = 2;  // slots stay
  degenerate->position = Vec3(0, 0, 8);
  degenerate->AttachTo(&root);
  SceneNode plainFour;  // a type-4 node that is not a mesh node
  plainFour.type = NODE_MESH;
  // The large radius gets the node past the distance check, so the sweep must notice for itself
  // that there is no mesh despite the type.
  plainFour.radius = 100.0f;
  plainFour.AttachTo(&root);
  MeshNode* wall = Square("wall", 5.0f);
  wall->position = Vec3(0, 0, 20);
  wall->AttachTo(&root);
  root.Update();
  BuildCollisionList(&root);
  // Building the list does not look at meshes: the four nodes are in it, and the sweep has to pass
  // over the three in front of the wall.
  EXPECT_EQ(GetCollisionList().count, 4);
  Ray r = RayFrom(Vec3(0, 0, 0), Vec3(0, 0, 1));
  RayHit hit;
  ASSERT_EQ(SweepTest(&hit, nullptr, &r, 100.0f, 0, nullptr), 1);
  EXPECT_EQ(hit.node, wall);
  // Puts the corner counts back so that the mesh is destroyed as it was built.
  for (int f = 0; f < 2; ++f) degenerate->mesh->faces[f].count = 3;
  ClearCollisionList();
  plainFour.Detach();
  delete empty;
  delete degenerate;
  delete wall;
}

TEST(CollisionList, KeepsTheFirst1016NodesInWalkOrderAndEightExtras) {
  SceneRoot root;
  std::vector<std::unique_ptr<SceneNode>> nodes;
  // A camera, a plain group holding the meshes, then a no-descend group
  // whose children are never listed; 1020 listable nodes in all.
  auto camera = std::make_unique<CameraNode>();
  auto group = std::make_unique<SceneNode>();
  auto hiddenGroup = std::make_unique<SceneNode>();
  hiddenGroup->flags = kNodeNoDescend;
  hiddenGroup->type = NODE_CULLED;  // listed itself, children not
  for (int i = 0; i < 1018; ++i) {
    auto n = std::make_unique<SceneNode>();
    n->type = i % 2 == 0 ? NODE_MESH : NODE_CULLED;
    n->name.Assign(std::to_string(i).c_str());
    nodes.push_back(std::move(n));
  }
  auto under = std::make_unique<SceneNode>();
  under->type = NODE_MESH;
  under->AttachTo(hiddenGroup.get());
  // AttachTo makes a node the first child: attach in reverse for file order.
  for (int i = 1017; i >= 0; --i) nodes[std::size_t(i)]->AttachTo(group.get());
  // Attached in reverse for a walk of camera, group, hidden group. Of the 1016 places the camera
  // takes one and nodes 0 to 1014 the rest; nodes 1015 to 1017 and the hidden group do not fit.
  hiddenGroup->AttachTo(&root);
  group->AttachTo(&root);
  camera->AttachTo(&root);
  BuildCollisionList(&root);
  CollisionList& list = GetCollisionList();
  ASSERT_EQ(list.count, kCollisionLevelNodes);
  EXPECT_EQ(list.nodes[0], camera.get());
  EXPECT_STREQ(list.nodes[1]->name.Get(), "0");
  EXPECT_STREQ(list.nodes[1015]->name.Get(), "1014");
  // The extra slots follow straight after the listed nodes.
  for (int i = 0; i < kCollisionExtras; ++i) EXPECT_EQ(list.nodes[list.count + i], nullptr);

  SetCollisionExtra(7, nodes[0].get());
  // Valid slots are 0 to 7. Without a range check, -1 would overwrite the last listed node, at
  // count - 1.
  SetCollisionExtra(8, nodes[1].get());   // ignored
  SetCollisionExtra(-1, nodes[1].get());  // ignored
  EXPECT_EQ(list.nodes[list.count + 7], nodes[0].get());
  EXPECT_STREQ(list.nodes[list.count - 1]->name.Get(), "1014");  // 8 and -1 changed nothing
  ClearCollisionExtra(7);
  EXPECT_EQ(list.nodes[list.count + 7], nullptr);
  ClearCollisionList();
  EXPECT_EQ(list.count, 0);
  under->Detach();
}

TEST(SweepTest, HitsPlayersThroughTheExtraEntries) {
  SceneRoot root;
  root.Update();
  BuildCollisionList(&root);
  MeshNode* player = Square("PlayerMesh", 5.0f);
  player->position = Vec3(0, 0, 10);
  SceneRoot playerScene;
  // The player lives in a scene of its own, so a list built from root cannot contain it.
  player->AttachTo(&playerScene);
  playerScene.Update();
  Ray r = RayFrom(Vec3(0, 0, 0), Vec3(0, 0, 1));
  RayHit hit;
  EXPECT_EQ(SweepTest(&hit, nullptr, &r, 100.0f, kSweepPellet, nullptr), 0);
  SetCollisionExtra(3, player);
  EXPECT_EQ(SweepTest(&hit, nullptr, &r, 100.0f, kSweepPellet, nullptr), 1);
  // Skipping by name applies to the extras as well, so movement passes through the player.
  EXPECT_EQ(SweepTest(&hit, nullptr, &r, 100.0f, kSweepMovement, nullptr), 0);
  ClearCollisionExtra(3);
  EXPECT_EQ(SweepTest(&hit, nullptr, &r, 100.0f, kSweepPellet, nullptr), 0);
  delete player;
}

TEST(RelativeMatrix, ExpressesAPoseInAnotherFrame) {
  Matrix4 a, b;
  a.SetEulerRotation(0.3f, -0.7f, 0.2f);
  // Elements 12 to 14 hold the translation, so both poses are turned and moved.
  a.m[12] = 4, a.m[13] = -2, a.m[14] = 9;
  b.SetEulerRotation(-0.5f, 1.1f, 0.4f);
  b.m[12] = -3, b.m[13] = 5, b.m[14] = 1;
  Matrix4 rel;
  EXPECT_EQ(RelativeMatrix(&rel, &a, &b), &rel);
  // rel x b == a: a point placed by rel in b's frame lands where a puts it.
  const Vec3 p(1.5f, -2.0f, 0.25f);
  const Vec3 viaA = p.Transform(a);
  const Vec3 viaRel = p.Transform(rel).Transform(b);
  EXPECT_NEAR(viaA.x, viaRel.x, 1e-4f);
  EXPECT_NEAR(viaA.y, viaRel.y, 1e-4f);
  EXPECT_NEAR(viaA.z, viaRel.z, 1e-4f);
  // Against the identity: the inverse pose.
  Matrix4 identity, inverse;
  identity.SetIdentity();
  // With the identity as the first pose, rel x b is the identity, so a point taken through b and
  // then through the result returns to where it was.
  RelativeMatrix(&inverse, &identity, &b);
  const Vec3 back = p.Transform(b).Transform(inverse);
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  EXPECT_NEAR(back.z, p.z, 1e-4f);
}

TEST(LookAt, BuildsRowsFromForwardAndUpAndZeroesDegenerateInput) {
  Matrix4 m;
  const Vec3 eye(1, 2, 3), target(1, 2, 13), up(0, -1, 0);
  EXPECT_EQ(LookAt(&m, &eye, &target, &up), &m);
  // Forward is (0, 0, 10) scaled to length 1 and becomes the third row. An up of (0, -1, 0) gives
  // a second row of (0, 1, 0), which points against it. The eye at (1, 2, 3) leaves no trace in
  // the translation.
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected[i], 1e-6f) << i;
  LookAt(&m, &eye, &eye, &up);
  // Eye and target coincide, so there is no direction to scale. The exact comparison with zero
  // also fails on a NaN from a division by zero.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) EXPECT_EQ(m.m[i], 0.0f) << i;
  EXPECT_EQ(m.m[15], 1.0f);
  const Vec3 along(1, 2, 20), upAlong(0, 0, 1);
  // Forward is still valid here, so the third row survives; only the rows that depend on up
  // vanish.
  LookAt(&m, &eye, &along, &upAlong);  // up along forward: first two rows zero
  EXPECT_NEAR(m.m[10], 1.0f, 1e-6f);
  EXPECT_EQ(m.m[0], 0.0f);
  EXPECT_EQ(m.m[5], 0.0f);
}

}  // namespace
