/*
 * Checks 4x4 matrices used with row vectors: elements 0 to 2, 4 to 6 and 8 to 10 hold the axes,
 * and 12 to 14 the translation. Several operations touch only the 3x3 part, so many tests plant a
 * known translation and look for it afterwards. Results are judged by moving points, by comparing
 * with a second route to the same matrix, or against the identity.
 */
#include "engine/math/matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/math/vec3.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// An eps of 0 demands equal elements, used where both sides should come from the same arithmetic
// or from exact values.
void ExpectMatrixNear(const Matrix4& a, const Matrix4& b, float eps = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

// Rotation followed by uneven scaling, so the transpose is not the inverse and a mix-up of the two
// would show. The 3x3 determinant is 2 x 3 x 0.5 = 3.
Matrix4 Sample() {
  Matrix4 m;
  EulerMatrix(m, 0.3f, -1.1f, 2.0f);
  Matrix4 s;
  ScaleMatrix(s, 2, 3, 0.5f);
  m.Multiply(m, s);
  // Written after the product, so the scaling does not touch these values and tests can expect
  // exactly 4, -5 and 6.
  m.m[12] = 4;
  m.m[13] = -5;
  m.m[14] = 6;
  return m;
}

TEST(Matrix4, EulerMatrixTurnsAxesAsDocumented) {
  struct Case {
    float x, y, z;
    Vec3 in, out;
  };
  const Case cases[] = {
      {0, kPi / 2, 0, {1, 0, 0}, {0, 0, -1}},
      {0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {kPi / 2, 0, 0, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Matrix4 m;
    const Vec3 r = c.in.Transform(EulerMatrix(m, c.x, c.y, c.z));
    EXPECT_NEAR(r.x, c.out.x, 1e-6f);
    EXPECT_NEAR(r.y, c.out.y, 1e-6f);
    EXPECT_NEAR(r.z, c.out.z, 1e-6f);
  }
  Matrix4 identity, e;
  identity.SetIdentity();
  ExpectMatrixNear(EulerMatrix(e, 0, 0, 0), identity, 0);
}

TEST(Matrix4, SetEulerRotationClearsTranslation) {
  Matrix4 m = Sample();
  m.SetEulerRotation(0, 0, 0);
  Matrix4 identity;
  identity.SetIdentity();
  ExpectMatrixNear(m, identity, 0);
}

TEST(Matrix4, MultiplyAppliesLeftFirstAndAllowsAliasing) {
  const Matrix4 a = Sample();
  Matrix4 b;
  EulerMatrix(b, 1, 2, 3);
  b.m[12] = 1;
  Matrix4 separate;
  // The output comes first: separate becomes a times b, which moves a point by a and then by b.
  a.Multiply(separate, b);
  const Vec3 p(0.5f, -2, 3);
  const Vec3 twice = p.Transform(a).Transform(b);
  const Vec3 once = p.Transform(separate);
  EXPECT_NEAR(once.x, twice.x, 1e-5f);
  EXPECT_NEAR(once.y, twice.y, 1e-5f);
  EXPECT_NEAR(once.z, twice.z, 1e-5f);

  // The output may be the left operand, the right operand or both arguments at once, so Multiply
  // has to finish reading its inputs before it overwrites them.
  Matrix4 intoThis = a;
  intoThis.Multiply(intoThis, b);
  ExpectMatrixNear(intoThis, separate, 0);
  Matrix4 intoB = b;
  a.Multiply(intoB, intoB);
  ExpectMatrixNear(intoB, separate, 0);
}

TEST(Matrix4, MultiplyRotationKeepsTranslation) {
  Matrix4 a = Sample();
  Matrix4 b;
  EulerMatrix(b, 0.1f, 0.2f, 0.3f);
  // A full product would carry this 100 into the translation; MultiplyRotation must ignore it.
  b.m[12] = 100;
  Matrix4 full;
  a.Multiply(full, b);
  a.MultiplyRotation(b);
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(a.m[i], full.m[i], 1e-6f);
  EXPECT_FLOAT_EQ(a.m[12], 4);
  EXPECT_FLOAT_EQ(a.m[13], -5);
  EXPECT_FLOAT_EQ(a.m[14], 6);
}

TEST(Matrix4, Invert3x3GivesInverseAndKeepsTheRest) {
  const Matrix4 a = Sample();
  Matrix4 inv = a;
  ASSERT_TRUE(inv.Invert3x3());
  EXPECT_FLOAT_EQ(inv.m[12], 4);
  EXPECT_FLOAT_EQ(inv.m[15], 1);
  Matrix4 product = a;
  product.MultiplyRotation(inv);
  Matrix4 identity;
  identity.SetIdentity();
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(product.m[i], identity.m[i], 1e-5f);
  // The determinants, 3 and 1/3, multiply to 1.
  EXPECT_NEAR(a.Determinant3x3() * inv.Determinant3x3(), 1.0f, 1e-5f);
}

TEST(Matrix4, Invert3x3RefusesSingularAndNonFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Matrix4 cases[3];
  ScaleMatrix(cases[0], 1, 0, 1);            // singular
  ScaleMatrix(cases[1], 1, nan, 1);          // NaN element
  // The determinant is about 1e-40, still above zero in a float, but its reciprocal 1e40 is beyond
  // the float range. Testing for zero alone would let it through.
  ScaleMatrix(cases[2], 1e-20f, 1e-20f, 1);  // 1/det overflows
  for (Matrix4& m : cases) {
    m.m[13] = 7;
    const Matrix4 before = m;
    EXPECT_FALSE(m.Invert3x3());
    for (int i = 0; i < 16; ++i) {
      // NaN is not equal to itself, so a preserved NaN element needs its own check.
      if (std::isnan(before.m[i]))
        EXPECT_TRUE(std::isnan(m.m[i]));
      else
        EXPECT_EQ(m.m[i], before.m[i]) << "element " << i;
    }
  }
}

TEST(Matrix4, InverseRotationCopiesTranslationUntransformed) {
  const Matrix4 a = Sample();
  Matrix4 out;
  // Only the 3x3 part is inverted and the translation is copied as it stands, so out does not undo
  // a transform that also moves points.
  InverseRotation(out, a);
  Matrix4 expected = a;
  expected.Invert3x3();
  ExpectMatrixNear(out, expected, 0);
  EXPECT_FLOAT_EQ(out.m[12], 4);
}

TEST(Matrix4, TransposeSwapsOnlyTheRotation) {
  Matrix4 a;
  for (int i = 0; i < 16; ++i) a.m[i] = static_cast<float>(i);
  Matrix4 t;
  Transposed(t, a);
  // Numbering the elements by index shows each move: 1 and 4, 2 and 8, and 6 and 9 trade places,
  // while 3, 7, 11 and the last row stay.
  const float expected[16] = {0, 4, 8, 3, 1, 5, 9, 7, 2, 6, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.m[i], expected[i]);
  a.Transpose3x3();
  ExpectMatrixNear(a, t, 0);
}

TEST(Matrix4, OrthonormaliseKeepsXDirection) {
  Matrix4 m;
  m.SetIdentity();
  m.m[0] = 2;  // X = (2, 0.5, 0)
  m.m[1] = 0.5f;
  m.m[4] = 1;  // Y = (1, 3, 0.2)
  m.m[5] = 3;
  m.m[6] = 0.2f;
  m.m[8] = 9;  // Z rebuilt from X x Y
  m.m[12] = 5;
  m.Orthonormalise();
  const Vec3 x(m.m[0], m.m[1], m.m[2]), y(m.m[4], m.m[5], m.m[6]), z(m.m[8], m.m[9], m.m[10]);
  // X is only shortened, so its ratio 2 / 0.5 = 4 remains. Y then loses its part along X, and Z is
  // rebuilt from both, which discards the 9 set above.
  EXPECT_NEAR(x.x / x.y, 4.0f, 1e-5f);
  EXPECT_NEAR(LengthSq(x), 1, 1e-6f);
  EXPECT_NEAR(LengthSq(y), 1, 1e-6f);
  EXPECT_NEAR(Dot(x, y), 0, 1e-6f);
  Vec3 xy;
  Cross(xy, x, y);
  EXPECT_NEAR(z.x, xy.x, 1e-6f);
  EXPECT_NEAR(z.y, xy.y, 1e-6f);
  EXPECT_NEAR(z.z, xy.z, 1e-6f);
  EXPECT_FLOAT_EQ(m.m[12], 5);
}

TEST(Matrix4, BuildersAndCopies) {
  Matrix4 t;
  MakeTranslation(t, Vec3(1, 2, 3));
  const Vec3 p = Vec3(1, 1, 1).Transform(t);
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.z, 4);
  Matrix4 r;
  ScaleMatrix(r, 2, 2, 2);
  // Takes the 3x3 part of r only, so t now scales by 2 and still moves by (1, 2, 3).
  t.CopyRotation(r);
  EXPECT_FLOAT_EQ(t.m[0], 2);
  EXPECT_FLOAT_EQ(t.m[12], 1);
  Matrix4 c;
  EXPECT_EQ(&c.Copy(t), &c);
  ExpectMatrixNear(c, t, 0);
}

}  // namespace
