/*
 * Tests the light baked into level vertices, the shadow ray limit, the sun's diffuse term and the
 * division of large meshes into small ones. The geometry is built by hand, so every expected value
 * can be worked out on paper. Meshes are hung under a level's root; lighting then writes colours
 * into their vertices, and division swaps a large mesh for pieces under the same root. World
 * matrices are only current after the root's Update, which therefore comes before any comparison
 * of world positions.
 */
#include "menulib/effects/level_lighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/scene/light_node.h"
#include "tests/world/world_fixtures.h"

namespace {

using world_test::Grid;
using world_test::HandLevel;
using world_test::Triangle;

// The colour baked into the ground vertex at the origin.
Vec3 GroundColourAtOrigin(bool roof) {
  HandLevel level;
  // Two cells of 10 per side starting at -10 give 3 x 3 vertices, so index 1 x 3 + 1 = 4 is the
  // one at the origin. The roof spans -100 to 100 at height 50 and so cuts the straight line up to
  // the sun.
  MeshNode* ground = level.Add(Grid("ground", 2, 10.0f, -10.0f, -10.0f, 0.0f));
  if (roof) level.Add(Grid("roof", 2, 100.0f, -100.0f, -100.0f, 50.0f, Vec3(0, -1, 0)));
  ComputeLevelLighting(level.model, Vec3(0, 8000, 0), Vec3(0.45f, 0.45f, 0.45f));
  // The bake has to end with the layer mask cleared and no render list left on the root.
  EXPECT_EQ(ground->layerMask, 0u);
  EXPECT_EQ(level.model->root->renderList, nullptr);
  const MeshVertex& v = ground->mesh->vertices[4];  // the grid's middle vertex
  EXPECT_NEAR(v.position.x, 0.0f, 1e-6f);
  EXPECT_NEAR(v.position.z, 0.0f, 1e-6f);
  return Vec3(v.r, v.g, v.b);
}

TEST(LevelLighting, OpenVertexGetsTheSunAndAShadowedOneOnlyAmbientAndDiffuse) {
  // Ambient 0.1 + diffuse (1 - 8000 / 25000) = 0.78, + sun 0.45, clamped.
  const Vec3 open = GroundColourAtOrigin(false);
  // The sum is 0.78 + 0.45 = 1.23, so a result of exactly 1 shows the clamp at work.
  EXPECT_FLOAT_EQ(open.x, 1.0f);
  EXPECT_FLOAT_EQ(open.y, 1.0f);
  EXPECT_FLOAT_EQ(open.z, 1.0f);
  // The roof takes away the sun's 0.45 only. The diffuse part is not shadowed and stays.
  const Vec3 shaded = GroundColourAtOrigin(true);
  EXPECT_NEAR(shaded.x, 0.78f, 0.01f);
  EXPECT_NEAR(shaded.y, 0.78f, 0.01f);
  EXPECT_NEAR(shaded.z, 0.78f, 0.01f);
}

TEST(LevelLighting, MovedAndTurnedMeshesAreLitInTheirOwnFrame) {
  // A ground grid turned upside down in its own frame and turned back by its
  // node: its world normal points up, so the sun above lights it fully.
  HandLevel level;
  MeshNode* ground = level.Add(Grid("ground", 2, 10.0f, -10.0f, -10.0f, 0.0f, Vec3(0, -1, 0)),
                               Vec3(500, -20, 300));
  // Half a turn about x maps the local normal (0, -1, 0) to (0, 1, 0) in the world. The middle
  // vertex lies on the axis and does not move.
  ground->local.SetEulerRotation(3.14159265f, 0.0f, 0.0f);
  // A black sun leaves ambient and diffuse alone. The node sits at -20, so the distance is 8020
  // and the value 0.1 + 1 - 8020 / 25000 = 0.779.
  ComputeLevelLighting(level.model, Vec3(500, 8000, 300), Vec3(0.0f, 0.0f, 0.0f));
  const MeshVertex& v = ground->mesh->vertices[4];
  EXPECT_NEAR(v.r, 0.78f, 0.01f);  // ambient + diffuse straight from above
  // Lit from below instead, its face turns away: ambient only.
  ComputeLevelLighting(level.model, Vec3(500, -8000, 300), Vec3(0.0f, 0.0f, 0.0f));
  // A second bake replaces the first: added to the old colour it would give about 0.88. Light from
  // behind counts as zero and does not darken the ambient.
  EXPECT_NEAR(ground->mesh->vertices[4].r, 0.1f, 1e-4f);
}

TEST(ShadowRayTest, StopsCastingAfterItsLimitPerPass) {
  SceneRoot empty;
  // The count of rays is kept between calls, so rays cast by earlier tests would use up part of
  // the limit.
  ResetShadowTests();
  int blocked = 0;
  for (int i = 0; i < kShadowTestLimit; ++i)
    blocked += ShadowRayTest(&empty, Vec3(0, 100, 0), Vec3(0, 0, 0));
  EXPECT_EQ(blocked, 0);
  // Nothing in the empty scene can block a ray, so 1 is the answer for a spent limit: further
  // points count as shadowed until the next reset.
  EXPECT_EQ(ShadowRayTest(&empty, Vec3(0, 100, 0), Vec3(0, 0, 0)), 1);
  ResetShadowTests();
  EXPECT_EQ(ShadowRayTest(&empty, Vec3(0, 100, 0), Vec3(0, 0, 0)), 0);
}

TEST(SunDiffuse, ClampsEachChannel) {
  LightNode sun;
  sun.SetRange(25000.0f);
  sun.SetIntensity(1.0f);
  sun.colour[0] = 3.0f, sun.colour[1] = 1.0f, sun.colour[2] = 0.0f;
  sun.world.SetIdentity();
  // Element 13 is the y translation, which puts the sun 100 above the point.
  sun.world.m[13] = 100.0f;
  Vec3 out;
  const Vec3 point(0, 0, 0), up(0, 1, 0), down(0, -1, 0);
  // Falloff is 1 - 100 / 25000 = 0.996. Red, 3 x 0.996, is cut to 1, green keeps 0.996 and blue
  // stays 0.
  SunDiffuse(&out, &sun, &point, &up);
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_NEAR(out.y, 1.0f - 100.0f / 25000.0f, 2e-3f);
  EXPECT_EQ(out.z, 0.0f);
  SunDiffuse(&out, &sun, &point, &down);
  EXPECT_EQ(out.x, 0.0f);
}

// World positions of every face corner of the listed nodes, rounded.
std::multiset<std::tuple<int, int, int>> WorldCorners(const std::vector<MeshNode*>& nodes) {
  // A multiset ignores the order of faces but keeps duplicates, so a corner that is lost or stored
  // twice makes the comparison fail.
  std::multiset<std::tuple<int, int, int>> corners;
  for (MeshNode* n : nodes)
    for (int f = 0; f < n->mesh->faceCount; ++f)
      for (int k = 0; k < n->mesh->faces[f].count; ++k) {
        const Vec3 w = n->mesh->faces[f].vertices[k]->position.Transform(n->world);
        corners.insert({int(std::lround(w.x * 100)), int(std::lround(w.y * 100)),
                        int(std::lround(w.z * 100))});
      }
  return corners;
}

// The mesh nodes now hanging under the level's root.
std::vector<MeshNode*> Attached(HandLevel& level) {
  // Looks at direct children only and skips nodes that are not meshes.
  std::vector<MeshNode*> nodes;
  for (SceneNode* n = level.model->root->child; n != nullptr; n = n->next)
    if (auto* m = dynamic_cast<MeshNode*>(n)) nodes.push_back(m);
  return nodes;
}

TEST(DivideLevelPolygons, CentresSmallMeshesWithoutDividingThem) {
  HandLevel level;
  MeshNode* small = level.Add(Grid("small", 4, 5.0f, 100.0f, 40.0f, 7.0f), Vec3(1, 2, 3));  // 32 faces
  level.model->root->Update();
  const auto before = WorldCorners({small});
  // The mesh has exactly 32 faces, the limit itself, so it is kept whole. Its x runs from 100 to
  // 120; the middle, 110, moves out of the vertices and into the node's position, giving 1 + 110.
  DivideLevelPolygons(level.model, 32, &level.pieces);
  EXPECT_TRUE(level.pieces.empty());
  EXPECT_EQ(small->parent, level.model->root);
  EXPECT_NEAR(small->mesh->boundsMin.x, -small->mesh->boundsMax.x, 1e-4f);
  EXPECT_NEAR(small->mesh->boundsMin.z, -small->mesh->boundsMax.z, 1e-4f);
  EXPECT_NEAR(small->position.x, 1 + 110, 1e-4f);
  level.model->root->Update();
  EXPECT_EQ(WorldCorners({small}), before);
}

TEST(DivideLevelPolygons, FlatGridEndsInSmallPiecesHoldingEveryFace) {
  HandLevel level;
  MeshNode* grid = level.Add(Grid("grid", 16, 10.0f, -30.0f, 20.0f, 5.0f));  // 512 faces
  grid->mesh->vertices[0].r = 0.25f;  // baked colour travels with the pieces
  level.model->root->Update();
  const auto before = WorldCorners({grid});
  testing::internal::CaptureStdout();
  // The limit of 4 is below the smallest allowed, so pieces may hold up to kMinDivisionFaces
  // faces.
  DivideLevelPolygons(level.model, 4, &level.pieces);  // raised to 8
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(said, "");
  EXPECT_EQ(grid->parent, nullptr);  // the source is detached
  level.model->root->Update();
  const std::vector<MeshNode*> pieces = Attached(level);
  int faces = 0;
  bool colourKept = false;
  for (MeshNode* p : pieces) {
    EXPECT_LE(p->mesh->faceCount, kMinDivisionFaces);
    EXPECT_STREQ(p->name.Get(), "grid");
    faces += p->mesh->faceCount;
    for (int v = 0; v < p->mesh->vertexCount; ++v) colourKept |= p->mesh->vertices[v].r == 0.25f;
  }
  EXPECT_EQ(faces, 512);
  EXPECT_TRUE(colourKept);
  EXPECT_EQ(WorldCorners(pieces), before);
  // Pieces share their source faces' coordinates and materials.
  std::set<const Vec2*> sourceCoordinates;
  // Pieces hold pointers to the source's texture coordinates and not copies, so the detached
  // source has to outlive them.
  for (int i = 0; i < grid->mesh->faceCount; ++i) sourceCoordinates.insert(grid->mesh->faces[i].uv0);
  for (MeshNode* p : pieces)
    for (int i = 0; i < p->mesh->faceCount; ++i) {
      EXPECT_EQ(sourceCoordinates.count(p->mesh->faces[i].uv0), 1u);
      EXPECT_EQ(p->mesh->faces[i].material, grid->mesh->faces[0].material);
    }
}

TEST(DivideLevelPolygons, HollowBoxKeepsEveryFaceOnItsSides) {
  // Six 4 x 4 grids (32 faces each) closing a cube. At a half side of 20.1
  // the mean of a side's three equal corners rounds to just outside the
  // mesh's bounds, on the near sides and on the far ones.
  for (const float half : {20.0f, 20.1f}) {
    SCOPED_TRACE(half);
    HandLevel level;
    // Each side has its own 5 x 5 vertices, none shared along the cube's edges, and 4 x 4 x 2
    // faces.
    auto* box = new MeshNode(6 * 25, 6 * 32);
    Mesh* m = box->mesh;
    int v = 0, f = 0;
    for (int side = 0; side < 6; ++side) {
      // Sides go in pairs along x, y and z, the even one at -half and the odd one at +half.
      const int axis = side / 2;
      const float fixed = side % 2 == 0 ? -half : half;
      const int base = v;
      for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) {
          float c[3];
          c[axis] = fixed;
          // Four steps of half / 2 run from -half to +half: -20, -10, 0, 10, 20 for a half side of
          // 20.
          c[(axis + 1) % 3] = -half + half * 0.5f * i;
          c[(axis + 2) % 3] = -half + half * 0.5f * j;
          m->vertices[v++].position = Vec3(c[0], c[1], c[2]);
        }
      Vec3 outward(0, 0, 0);
      (axis == 0 ? outward.x : axis == 1 ? outward.y : outward.z) = fixed > 0 ? 1.0f : -1.0f;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const int a = base + j * 5 + i;
          // Rows are five vertices apart, so a + 6 is the corner opposite a and both triangles
          // share that diagonal.
          Triangle(m, f++, a, a + 1, a + 6, outward);
          Triangle(m, f++, a, a + 6, a + 5, outward);
        }
    }
    m->ComputeNormals();
    box->UpdateBounds();
    box->name.Assign("box");
    level.Add(box, Vec3(0, 100, 0));
    level.model->root->Update();
    testing::internal::CaptureStdout();
    DivideLevelPolygons(level.model, 32, &level.pieces);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::vector<MeshNode*> pieces = Attached(level);
    // One piece per octant, each with a quarter of three sides: 3 x 4 cells x 2 = 24 faces, under
    // the limit of 32, and 8 x 24 = 192.
    EXPECT_EQ(pieces.size(), 8u);
    int faces = 0;
    for (MeshNode* p : pieces) faces += p->mesh->faceCount;
    EXPECT_EQ(faces, 192);
  }
}

TEST(DivideLevelPolygons, UndoesADivisionThatLeavesMostFacesInFullSizeBoxes) {
  // 40 long slivers spanning the whole box, centroids all in one octant.
  HandLevel level;
  auto* node = new MeshNode(120, 40);
  Mesh* m = node->mesh;
  for (int f = 0; f < 40; ++f) {
    const float t = 0.01f * f;
    // The first sliver's centroid is (3.33, 3.33, 3), and t, at most 0.39, shifts x by no more
    // than 0.13. Division would put all 40 faces into one box as large as the source, so nothing
    // would be gained.
    m->vertices[3 * f + 0].position = Vec3(-10, -10, -10);
    m->vertices[3 * f + 1].position = Vec3(10, 10, 10);
    m->vertices[3 * f + 2].position = Vec3(10 - t, 10, 9);
    Triangle(m, f, 3 * f, 3 * f + 1, 3 * f + 2, Vec3(1, 0, 0));
  }
  m->ComputeNormals();
  node->UpdateBounds();
  level.Add(node);
  DivideLevelPolygons(level.model, 32, &level.pieces);
  EXPECT_TRUE(level.pieces.empty());
  EXPECT_EQ(node->parent, level.model->root);
  EXPECT_EQ(Attached(level).size(), 1u);
}

TEST(DivisionBox, ExcludesItsMaximumUnlessClosedAndBoundsMatchWithinTolerance) {
  DivisionBox box;
  EXPECT_EQ(box.flags, 3);
  box.minimum = Vec3(0, 0, 0);
  box.maximum = Vec3(1, 1, 1);
  EXPECT_TRUE(box.Contains(Vec3(0, 0.5f, 0.999f)));
  EXPECT_FALSE(box.Contains(Vec3(1, 0.5f, 0.5f)));
  // Closing an axis lets in its maximum. Boxes are otherwise half open, so a point on the plane
  // between two neighbours belongs to one of them only.
  box.closed[0] = true;
  EXPECT_TRUE(box.Contains(Vec3(1, 0.5f, 0.5f)));
  EXPECT_FALSE(box.Contains(Vec3(0.5f, -0.001f, 0.5f)));
  // For a size of 10 a difference of 0.5 still matches and 0.6 does not.
  EXPECT_EQ(BoundsMatch(Vec3(0, 0, 0), Vec3(0.5f, 0, 0), 10.0f), 1);
  EXPECT_EQ(BoundsMatch(Vec3(0, 0, 0), Vec3(0, 0.6f, 0), 10.0f), 0);
}

}  // namespace
