/*
 * Checks normalising, cross products, transforms and plain arithmetic on Vec3. ExpectVec allows a
 * small error per component, because values such as 0.6 have no exact float form.
 */
#include "engine/math/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/matrix4.h"

namespace {

void ExpectVec(const Vec3& v, float x, float y, float z, float eps = 1e-6f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

TEST(Vec3, NormalizeGuardsDegenerateLengths) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, 0, 0}, {0, 0, 0}},
      {{nan, 1, 0}, {0, 0, 0}},     {{inf, 0, 0}, {0, 0, 0}},  // 1/inf scales to NaN: guard trips
      {{1e-15f, 0, 0}, {1, 0, 0}},  // tiny but finite becomes a unit vector
  };
  for (const Case& c : cases) {
    Vec3 v = c.in;
    v.Normalize();
    // A NaN component would fail the comparison, so the guarded cases have to give real zeros.
    ExpectVec(v, c.out.x, c.out.y, c.out.z);
  }
}

TEST(Vec3, CrossAndTriangleNormal) {
  Vec3 n;
  ExpectVec(TriangleNormal(n, Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)), 0, 0, 1);
  Vec3 a(1, 2, 3);
  // Each component needs the old a: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4). Writing x into a too early
  // would spoil the other two.
  Cross(a, a, Vec3(4, 5, 6));  // output aliases an input
  ExpectVec(a, -3, 6, -3);
}

TEST(Vec3, TransformAppliesRowVectorConvention) {
  Matrix4 m;
  MakeTranslationXYZ(m, 10, 20, 30);
  m.m[0] = 2;  // x axis scaled
  m.m[4] = 0;
  m.m[5] = 0;
  m.m[6] = 1;  // y maps onto z
  Vec3 p(1, 1, 1);
  // The point is a row multiplied by the matrix: x = 2 + 10, y = 0 + 20 and z = 1 + 1 + 30.
  ExpectVec(p.Transform(m), 12, 20, 32);
  p.TransformInPlace(m);
  ExpectVec(p, 12, 20, 32);
}

TEST(Vec3, Arithmetic) {
  Vec3 a(1, 2, 3);
  ExpectVec(a + Vec3(1, 1, 1), 2, 3, 4);
  ExpectVec(a - Vec3(1, 1, 1), 0, 1, 2);
  ExpectVec(a * 2, 2, 4, 6);
  ExpectVec(a.Negated(), -1, -2, -3);
  a *= 3;
  ExpectVec(a, 3, 6, 9);
  EXPECT_FLOAT_EQ(LengthSq(Vec3(1, 2, 2)), 9);
  EXPECT_FLOAT_EQ(a.Set(1, 0, 0).X(), 1);
}

}  // namespace
