/*
 * Checks Mesh and Face on small meshes built by hand, with expected values that can be worked out
 * on paper. Faces refer to their corners by raw pointers into the mesh's own vertex array, so
 * SetFace turns indices into pointers, and the weld and copy tests check which array those
 * pointers end up in. MakeCube supplies the larger mesh, with every corner repeated once per side,
 * for those same tests. The tests share no state, as each builds its own meshes.
 */
#include "engine/mesh.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "engine/material.h"
#include "tests/support/recording_device.h"

namespace {

// The tolerance is absolute. Near FLT_MAX neighbouring floats lie far more than 1e-5 apart, so
// there the check passes only on equal values.
void ExpectVec(const Vec3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

// Stores addresses, not indices, so the vertex array must already have its final size; nothing
// here checks that f, a, b and c are in range.
void SetFace(Mesh& mesh, int f, int a, int b, int c) {
  mesh.faces[f].vertices[0] = &mesh.vertices[a];
  mesh.faces[f].vertices[1] = &mesh.vertices[b];
  mesh.faces[f].vertices[2] = &mesh.vertices[c];
}

// A unit cube of 24 vertices (4 per side, corners repeated) and 12 faces,
// wound so the face normals point outward.
std::unique_ptr<Mesh> MakeCube() {
  static const float corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Side 0 runs through corners 0, 3, 2: the edges (0,1,0) and (1,1,0) have the cross product
  // (0,0,-1), which points out of the cube. Changing the order within a row would turn that side
  // inward.
  static const int side[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  auto mesh = std::make_unique<Mesh>(24, 12);
  for (int s = 0; s < 6; ++s) {
    for (int k = 0; k < 4; ++k) {
      const float* p = corner[side[s][k]];
      mesh->vertices[s * 4 + k].position = Vec3(p[0], p[1], p[2]);
    }
    // Splits the four corners along the diagonal from the first to the third, keeping the winding.
    // Side 2 owns vertices 8 to 11 and becomes faces 4 (8, 9, 10) and 5 (8, 10, 11).
    SetFace(*mesh, s * 2, s * 4, s * 4 + 1, s * 4 + 2);
    SetFace(*mesh, s * 2 + 1, s * 4, s * 4 + 2, s * 4 + 3);
  }
  return mesh;
}

TEST(MeshTest, ConstructionZeroesVerticesAndGivesThreeCornerFaces) {
  Mesh empty;
  EXPECT_EQ(empty.flags, 3u);
  EXPECT_EQ(empty.vertexCount, 0);
  EXPECT_EQ(empty.vertices, nullptr);
  EXPECT_EQ(empty.faces, nullptr);

  Mesh mesh(2, 1);
  EXPECT_EQ(mesh.flags, 3u);
  for (int i = 0; i < 2; ++i) {
    const MeshVertex& v = mesh.vertices[i];
    ExpectVec(v.normal, 0, 0, 0);
    EXPECT_EQ(v.r + v.g + v.b + v.a, 0.0f);
    EXPECT_EQ(v.weldIndex, -1);
  }
  const Face& face = mesh.faces[0];
  EXPECT_EQ(face.count, 3);
  EXPECT_EQ(face.flags, 0u);
  EXPECT_EQ(face.material, nullptr);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(face.vertices[k], nullptr);
    EXPECT_EQ(face.uv1[k].u, 0.0f);
    EXPECT_EQ(face.uv1[k].v, 0.0f);
  }

  // A negative count is treated as no vertices: no array, and a stored count of 0 rather than -1.
  Mesh none(-1, 0);
  EXPECT_EQ(none.vertices, nullptr);
  EXPECT_EQ(none.vertexCount, 0);
}

TEST(MeshTest, BoundsOfNoVerticesAreInverted) {
  Mesh mesh;
  ExpectVec(mesh.BoundsMin(), FLT_MAX, FLT_MAX, FLT_MAX);
  ExpectVec(mesh.BoundsMax(), -FLT_MAX, -FLT_MAX, -FLT_MAX);
  // The radius must not be derived from the inverted box, whose FLT_MAX values would make it huge.
  mesh.ComputeBounds();
  EXPECT_EQ(mesh.radius, 0.0f);
}

TEST(MeshTest, BoundsRadiusCentreAndScale) {
  Mesh mesh(2, 0);
  mesh.vertices[0].position = Vec3(1, 2, 3);
  mesh.vertices[1].position = Vec3(-3, 4, 0);
  mesh.ComputeBounds();
  ExpectVec(mesh.boundsMin, -3, 2, 0);
  ExpectVec(mesh.boundsMax, 1, 4, 3);
  // The radius is the largest distance of a vertex from the origin, not from the middle of the
  // box: (-3, 4, 0) gives 5, while half the box diagonal would be about 2.7.
  EXPECT_NEAR(mesh.radius, 5.0f, 1e-5f);

  // Subtracts the middle of the box, (-1, 3, 1.5), from each position, so (1, 2, 3) becomes (2,
  // -1, 1.5).
  mesh.Centre();
  ExpectVec(mesh.vertices[0].position, 2, -1, 1.5f);
  ExpectVec(mesh.vertices[1].position, -2, 1, -1.5f);
  ExpectVec(mesh.boundsMin, -3, 2, 0);  // not recomputed

  mesh.Scale(2.0f);
  ExpectVec(mesh.vertices[0].position, 4, -2, 3);
}

TEST(MeshTest, NormalsOfFacesAndVertices) {
  Mesh mesh(5, 3);
  mesh.vertices[0].position = Vec3(0, 0, 0);
  mesh.vertices[1].position = Vec3(1, 0, 0);
  mesh.vertices[2].position = Vec3(0, 1, 0);
  mesh.vertices[3].position = Vec3(0, 0, 1);
  mesh.vertices[4].position = Vec3(5, 5, 5);
  SetFace(mesh, 0, 0, 1, 2);  // normal +z
  SetFace(mesh, 1, 0, 3, 1);  // normal +y
  SetFace(mesh, 2, 4, 4, 4);  // degenerate
  mesh.ComputeNormals();
  ExpectVec(mesh.faces[0].normal, 0, 0, 1);
  ExpectVec(mesh.faces[1].normal, 0, 1, 0);
  ExpectVec(mesh.faces[2].normal, 0, 0, 0);
  const float h = 0.70710678f;
  // Vertex 0 lies on the +z and the +y face; their sum (0, 1, 1) scaled to length 1 gives 0.7071
  // twice. Vertex 4 has a zero sum, which must stay zero and not become NaN through a division by
  // its length.
  ExpectVec(mesh.vertices[0].normal, 0, h, h);
  ExpectVec(mesh.vertices[2].normal, 0, 0, 1);
  ExpectVec(mesh.vertices[4].normal, 0, 0, 0);  // only the degenerate face
}

TEST(MeshTest, NormalsSkipFacesOfFewerThanThreeCorners) {
  Mesh mesh(3, 2);
  mesh.vertices[0].position = Vec3(0, 0, 0);
  mesh.vertices[1].position = Vec3(1, 0, 0);
  mesh.vertices[2].position = Vec3(0, 1, 0);
  SetFace(mesh, 0, 0, 1, 2);
  mesh.faces[1].SetVertexCount(2);
  mesh.faces[1].vertices[0] = &mesh.vertices[0];
  mesh.faces[1].vertices[1] = &mesh.vertices[1];
  // A marker value: it must survive ComputeNormals, and it must not leak into vertices 0 and 1,
  // which this two-cornered face also uses. Vertex 1 would otherwise not come out as exactly +z.
  mesh.faces[1].normal = Vec3(9, 9, 9);
  mesh.ComputeNormals();
  ExpectVec(mesh.faces[1].normal, 9, 9, 9);
  ExpectVec(mesh.vertices[1].normal, 0, 0, 1);
}

TEST(MeshTest, CubeOfTwentyFourVerticesWeldsToEight) {
  auto cube = MakeCube();
  // Weld returns how many vertices it removed, 24 - 8 = 16.
  EXPECT_EQ(cube->Weld(0.0001f), 16);
  ASSERT_EQ(cube->vertexCount, 8);
  // Every face points into the new array; corner 0 is shared by faces of
  // three sides.
  for (int f = 0; f < cube->faceCount; ++f)
    for (int k = 0; k < 3; ++k) {
      const MeshVertex* v = cube->faces[f].vertices[k];
      ASSERT_GE(v, cube->vertices);
      ASSERT_LT(v, cube->vertices + 8);
    }
  // Faces 0, 4 and 8 are the first triangles of sides 0, 2 and 4, whose corner lists all begin
  // with corner 0.
  EXPECT_EQ(cube->faces[0].vertices[0], cube->faces[4].vertices[0]);
  EXPECT_EQ(cube->faces[0].vertices[0], cube->faces[8].vertices[0]);
  // Normals were recomputed on the welded corners: corner (0,0,0) points out
  // along (-1,-1,-1).
  const float n = -0.57735026f;
  // Corner 0 starts each of its three sides, so it lies on both triangles of each and the three
  // directions weigh the same. Corners that lie on one triangle of some side and two of another
  // would give an uneven average.
  ExpectVec(cube->faces[0].vertices[0]->normal, n, n, n);
}

// A coordinate is cut to a whole number of steps: 1.49 / 0.5 = 2.98 becomes 2, hence 1.0. Merging
// therefore depends on the grid cell, not on distance: 1.0 and 1.49 merge though they are further
// apart than 0.2 and 0.6, which do not. The cell around zero is twice as wide, since both signs
// fall into it.
TEST(MeshTest, WeldSnapsTowardZeroOnTheGrid) {
  struct Case {
    float a, b;
    bool merged;
  } cases[] = {
      {0.2f, 0.4f, true},    // both snap to 0
      {0.2f, 0.6f, false},   // 0 and 0.5
      {-0.4f, 0.4f, true},   // -0 and +0 are one position
      {-0.6f, -0.9f, true},  // both -0.5
      {1.0f, 1.49f, true},
  };
  for (const Case& c : cases) {
    Mesh mesh(2, 1);
    mesh.vertices[0].position = Vec3(c.a, 0, 0);
    mesh.vertices[1].position = Vec3(c.b, 0, 0);
    SetFace(mesh, 0, 0, 1, 1);
    EXPECT_EQ(mesh.Weld(0.5f), c.merged ? 1 : 0) << c.a << " " << c.b;
  }
}

TEST(MeshTest, WeldKeepsVerticesNoFaceUses) {
  Mesh mesh(3, 1);
  mesh.vertices[0].position = Vec3(0, 0, 0);
  mesh.vertices[1].position = Vec3(1, 0, 0);
  mesh.vertices[2].position = Vec3(7, 8, 9);  // not referenced by any face
  mesh.vertices[2].r = 0.25f;
  SetFace(mesh, 0, 0, 1, 1);
  EXPECT_EQ(mesh.Weld(1.0f), 0);
  ASSERT_EQ(mesh.vertexCount, 3);
  ExpectVec(mesh.vertices[2].position, 7, 8, 9);
  EXPECT_EQ(mesh.vertices[2].r, 0.25f);
  // Weld replaces the initial -1 with the vertex's place in the welded array; as nothing merged,
  // that is its old index.
  EXPECT_EQ(mesh.vertices[2].weldIndex, 2);
}

TEST(MeshTest, WeldRefusesAZeroStep) {
  auto cube = MakeCube();
  MeshVertex* before = cube->vertices;
  EXPECT_EQ(cube->Weld(0.0f), 0);
  EXPECT_EQ(cube->vertexCount, 24);
  // The same pointer shows that the array was left alone, although the cube has 16 duplicates to
  // merge.
  EXPECT_EQ(cube->vertices, before);
}

TEST(MeshTest, CopyFromIsDeepAndRepointsFaces) {
  auto cube = MakeCube();
  Material red, blue;
  cube->faces[0].material = &red;
  cube->faces[1].material = &blue;
  cube->faces[1].flags = 0x800;
  cube->faces[1].uv0[2] = Vec2(0.25f, 0.75f);
  cube->faces[1].uv1[1] = Vec2(0.5f, 0.125f);
  cube->ComputeNormals();
  cube->ComputeBounds();
  cube->flags = 7;

  Mesh copy;
  copy.CopyFrom(*cube);
  ASSERT_EQ(copy.vertexCount, 24);
  ASSERT_EQ(copy.faceCount, 12);
  EXPECT_NE(copy.vertices, cube->vertices);
  // Face 1 uses vertices 0, 2 and 3, so its last corner must be vertex 3 of the copy. Materials,
  // by contrast, are shared: the copy holds the same pointer.
  EXPECT_EQ(copy.faces[1].vertices[2], &copy.vertices[3]);
  EXPECT_EQ(copy.faces[1].material, &blue);
  // Face flags start again at 0 in the copy, while the flags of the mesh itself are carried over.
  EXPECT_EQ(copy.faces[1].flags, 0u);
  EXPECT_EQ(copy.faces[1].uv0[2].v, 0.75f);
  EXPECT_EQ(copy.faces[1].uv1[1].u, 0.5f);
  ExpectVec(copy.faces[1].normal, 0, 0, -1);
  EXPECT_EQ(copy.flags, 7u);
  EXPECT_EQ(copy.radius, cube->radius);
  ExpectVec(copy.boundsMax, 1, 1, 1);

  copy.vertices[3].position.x = 42.0f;
  EXPECT_EQ(cube->vertices[3].position.x, 1.0f);

  // Copying again replaces the old arrays.
  Mesh small(1, 1);
  copy.CopyFrom(small);
  EXPECT_EQ(copy.vertexCount, 1);
  EXPECT_EQ(copy.faceCount, 1);
}

TEST(MeshTest, MaterialsInFirstUseOrderEndAtAFaceWithout) {
  Mesh none;
  EXPECT_EQ(none.Materials(), nullptr);

  Material a, b, c;
  Mesh mesh(0, 6);
  Material* assigned[] = {&a, &b, &a, &c, nullptr, &b};
  for (int i = 0; i < 6; ++i) mesh.faces[i].material = assigned[i];
  // The caller owns the returned array and frees it with delete[]; the materials stay with whoever
  // made them. The null entry marks the end, so a mesh that has faces but no materials yields a
  // list holding just that null, and a mesh without faces yields no list.
  Material** list = mesh.Materials();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], &a);
  EXPECT_EQ(list[1], &b);
  EXPECT_EQ(list[2], &c);
  EXPECT_EQ(list[3], nullptr);
  delete[] list;

  Mesh unassigned(0, 2);
  list = unassigned.Materials();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], nullptr);
  delete[] list;
}

TEST(MeshTest, DebugNormalsAreLinePairsInTheGivenColour) {
  Mesh mesh(3, 1);
  mesh.vertices[0].position = Vec3(0, 0, 0);
  mesh.vertices[1].position = Vec3(3, 0, 0);
  mesh.vertices[2].position = Vec3(0, 3, 0);
  SetFace(mesh, 0, 0, 1, 2);
  mesh.ComputeNormals();
  EXPECT_EQ(mesh.DrawFaceNormals(nullptr, Vec3(1, 1, 1), 1.0f), 0);

  RecordingDevice device;
  ASSERT_EQ(mesh.DrawFaceNormals(&device, Vec3(0.5f, 0.5f, 0.9f), 2.0f), 1);
  // The line starts at the average of the corners, (0 + 3 + 0) / 3 = 1 in x and y, and runs 2
  // units along the +z normal. SetMaterial is filtered out here but still counts in device.calls,
  // which is why the first vertex is call 2.
  EXPECT_EQ(device.Texts({"SetMaterial"}),
            (std::vector<std::string>{"Begin(2)", "Vertex(1, 1, 0)", "Vertex(1, 1, 2)",
                                      "Vertex(null)"}));
  const RenderVertex& v = device.calls[2].vertices[0];
  EXPECT_EQ(v.b, 0.9f);
  EXPECT_EQ(v.a, 0.0f);
  EXPECT_EQ(device.calls[0].material.shading, 2);  // a default material

  // Without this the earlier calls would shift the count and the index used below.
  device.ClearCalls();
  ASSERT_EQ(mesh.DrawVertexNormals(&device, Vec3(1, 0.4f, 0.4f), 1.0f), 1);
  EXPECT_EQ(device.Count("Begin"), 3);
  EXPECT_EQ(device.Texts()[3], "Vertex(0, 0, 1)");
}

// Coordinates that spread over more than 0.8 are taken to cross the texture's seam, and the low
// ones are raised by a whole number, which leaves a repeating texture looking the same. A spread
// of 0.9 raises them by 1; the spread of 1.1 from -0.2 to 0.9 raises them by 2, giving 1.8 and
// 2.4. Each axis has its own switch.
TEST(FaceTest, FixTextureWrapLiftsTheLowSideOfASeam) {
  struct Case {
    int set;
    bool wrapU, wrapV;
    float u[3], v[3];
    float wantU[3], wantV[3];
  } cases[] = {
      {0, true, false, {0.95f, 0.05f, 0.1f}, {0, 0, 0}, {0.95f, 1.05f, 1.1f}, {0, 0, 0}},
      {0, true, false, {0.8f, 0.0f, 0.4f}, {0, 0, 0}, {0.8f, 0.0f, 0.4f}, {0, 0, 0}},  // 0.8: kept
      {0, false, false, {0.95f, 0.05f, 0.1f}, {0, 0, 0}, {0.95f, 0.05f, 0.1f}, {0, 0, 0}},
      {1, false, true, {0, 0, 0}, {-0.2f, 0.9f, 0.4f}, {0, 0, 0}, {1.8f, 0.9f, 2.4f}},
  };
  for (const Case& c : cases) {
    Face face;
    Vec2* uv = c.set == 0 ? face.uv0 : face.uv1;
    for (int i = 0; i < 3; ++i) uv[i] = Vec2(c.u[i], c.v[i]);
    face.FixTextureWrap(c.set, c.wrapU, c.wrapV);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(uv[i].u, c.wantU[i], 1e-6f);
      EXPECT_NEAR(uv[i].v, c.wantV[i], 1e-6f);
    }
  }
}

}  // namespace
