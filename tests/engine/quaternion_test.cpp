/*
 * Checks quaternion arithmetic against hand-computed values and against a second route to the same
 * rotation: exp against log, squad against slerp, and the quaternion matrix against the Euler
 * matrix. AxisAngle builds most of the inputs. ExpectQuat compares signed components, so it treats
 * q and -q as different although they are the same turn; where either sign is acceptable, the test
 * compares the absolute cosine instead.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"

namespace {

void ExpectQuat(const Quaternion& q, float x, float y, float z, float w, float eps = 1e-5f) {
  EXPECT_NEAR(q.x, x, eps);
  EXPECT_NEAR(q.y, y, eps);
  EXPECT_NEAR(q.z, z, eps);
  EXPECT_NEAR(q.w, w, eps);
}

Quaternion AxisAngle(float x, float y, float z, float angle) {
  Quaternion q;
  q.FromAxisAngle(Vec3(x, y, z), angle);
  return q;
}

TEST(Quaternion, LengthInvertAndCosAngleGuardZero) {
  Quaternion zero(0, 0, 0, 0);
  // Length gives 1 for a zero quaternion, so dividing by it stays finite. Invert must then leave
  // exact zeros, hence the tolerance of 0 below.
  EXPECT_FLOAT_EQ(zero.Length(), 1);
  zero.Invert();
  ExpectQuat(zero, 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(zero.CosAngle(Quaternion(1, 0, 0, 0)), 0);

  Quaternion q(1, 2, 3, 4);
  q.Invert();
  // The squared length is 1 + 4 + 9 + 16 = 30; the inverse is the conjugate divided by it.
  ExpectQuat(q, -1 / 30.0f, -2 / 30.0f, -3 / 30.0f, 4 / 30.0f);
  // CosAngle divides by both lengths: 2 x -5 = -10, over 2 x 5, gives -1.
  EXPECT_NEAR(Quaternion(0, 0, 0, 2).CosAngle(Quaternion(0, 0, 0, -5)), -1, 1e-6f);
}

TEST(Quaternion, ExpUndoesLogDifference) {
  const Quaternion a = AxisAngle(0, 0, 1, 0.4f);
  const Quaternion b = AxisAngle(0, 0, 1, 1.0f);
  Quaternion log = a;
  log.LogDifference(b);
  // a⁻¹ b turns 0.6 about z, so its log is half that angle on the axis.
  ExpectQuat(log, 0, 0, 0.3f, 0);
  Quaternion step = log;
  step.Exp();
  const Quaternion back = QuatMultiply(a, step);
  ExpectQuat(back, b.x, b.y, b.z, b.w);

  Quaternion same = a;
  same.LogDifference(a);  // p.xyz is 0: angle itself is the scale
  ExpectQuat(same, 0, 0, 0, 0);
  Quaternion tiny(1e-6f, 0, 0, 0);
  tiny.Exp();
  ExpectQuat(tiny, 1e-6f, 0, 0, 1);
}

TEST(Quaternion, SlerpBranches) {
  const Quaternion q = AxisAngle(0, 1, 0, 0.8f);
  const Quaternion neg(-q.x, -q.y, -q.z, -q.w);
  Quaternion out;
  for (float t : {0.0f, 0.3f, 1.0f}) {
    ExpectQuat(QuatSlerp(out, q, q, t, 0), q.x, q.y, q.z, q.w);
    // q and -q are the same turn: the short way stays on q.
    ExpectQuat(QuatSlerp(out, q, neg, t, 0), q.x, q.y, q.z, q.w);
  }
  const Quaternion id(0, 0, 0, 1);
  const Quaternion turn = AxisAngle(1, 0, 0, 2.0f);
  const Quaternion mid = AxisAngle(1, 0, 0, 1.0f);
  ExpectQuat(QuatSlerp(out, id, turn, 0.5f, 0), mid.x, mid.y, mid.z, mid.w);
  // The far endpoint -turn still ends at the same orientation as turn.
  QuatSlerp(out, id, Quaternion(-turn.x, -turn.y, -turn.z, -turn.w), 0.5f, 0);
  // Either mid or -mid is a correct result, so the sign of the cosine is dropped.
  EXPECT_NEAR(std::fabs(out.CosAngle(mid)), 1, 1e-5f);
}

TEST(Quaternion, SquadWithEqualTangentsIsSlerp) {
  const Quaternion a = AxisAngle(0, 0, 1, 0.2f);
  const Quaternion b = AxisAngle(0, 0, 1, 1.4f);
  Quaternion squad, slerp;
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    // With each tangent equal to its endpoint, both inner slerps give the same point, so blending
    // between them changes nothing.
    QuatSquad(squad, a, a, b, b, t);
    QuatSlerp(slerp, a, b, t, 0);
    ExpectQuat(squad, slerp.x, slerp.y, slerp.z, slerp.w);
  }
}

TEST(Quaternion, ToMatrixMatchesEulerTurns) {
  Matrix4 m, e;
  Matrix4 identity;
  identity.SetIdentity();
  QuatToMatrix(Quaternion(0, 0, 0, 0), m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], identity.m[i]);

  struct Case {
    Vec3 axis;
    float ex, ey, ez;
  };
  const Case cases[] = {{{1, 0, 0}, 0.7f, 0, 0}, {{0, 1, 0}, 0, 0.7f, 0}, {{0, 0, 1}, 0, 0, 0.7f}};
  for (const Case& c : cases) {
    Quaternion q;
    q.FromAxisAngle(c.axis, 0.7f);
    // An unnormalised quaternion gives the same rotation.
    q.Set(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    QuatToMatrix(q, m);
    EulerMatrix(e, c.ex, c.ey, c.ez);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], e.m[i], 1e-5f) << "element " << i;
  }
}

}  // namespace
