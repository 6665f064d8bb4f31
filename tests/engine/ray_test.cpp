#include "engine/ray.h"

#include <gtest/gtest.h>

#include "engine/mesh.h"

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

}  // namespace
