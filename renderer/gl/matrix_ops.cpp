/*
 * Builds, multiplies and inverts row-vector 4x4 matrices and applies them to points and
 * directions.
 */
#include "renderer/gl/matrix_ops.h"

#include <cmath>
#include <cstring>

namespace glr {

M4 Identity() {
  M4 r{};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

M4 FromFloats(const float* f) {
  M4 r;
  std::memcpy(r.m, f, sizeof r.m);
  return r;
}

M4 Multiply(const M4& a, const M4& b) {
  // The result is built apart from the inputs, so a caller may assign it back to a or b.
  M4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[row * 4 + k] * b.m[k * 4 + col];
      r.m[row * 4 + col] = s;
    }
  return r;
}

M4 InvertAffine(const M4& a) {
  const float* m = a.m;
  // Cofactors of the 3x3 part (rows 0..2, columns 0..2).
  const float c00 = m[5] * m[10] - m[6] * m[9];
  const float c01 = m[6] * m[8] - m[4] * m[10];
  const float c02 = m[4] * m[9] - m[5] * m[8];
  const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  M4 r = Identity();
  // A uniform scale s has determinant s cubed, so 0.001 gives 1e-9 and still inverts. Below the
  // limit r keeps the identity, which avoids dividing by zero.
  if (std::fabs(det) > 1e-30f && std::isfinite(det)) {
    const float inv = 1.0f / det;
    r.m[0] = c00 * inv;
    r.m[1] = (m[2] * m[9] - m[1] * m[10]) * inv;
    r.m[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
    r.m[4] = c01 * inv;
    r.m[5] = (m[0] * m[10] - m[2] * m[8]) * inv;
    r.m[6] = (m[2] * m[4] - m[0] * m[6]) * inv;
    r.m[8] = c02 * inv;
    r.m[9] = (m[1] * m[8] - m[0] * m[9]) * inv;
    r.m[10] = (m[0] * m[5] - m[1] * m[4]) * inv;
  }
  // Since p' = p x R + t, the inverse's translation is -t through the inverted 3x3 part, which
  // must be filled in by now. Scale 2 with translation 10 gives 0.5 and -5: x = 1 goes to 12, and
  // 12 x 0.5 - 5 is 1 again.
  const P3 t = TransformDir(r, {m[12], m[13], m[14]});
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  return r;
}

P3 TransformPoint(const M4& m, P3 p) {
  return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
          p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
          p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

P3 TransformDir(const M4& m, P3 d) {
  return {d.x * m.m[0] + d.y * m.m[4] + d.z * m.m[8], d.x * m.m[1] + d.y * m.m[5] + d.z * m.m[9],
          d.x * m.m[2] + d.y * m.m[6] + d.z * m.m[10]};
}

P3 Normalized(P3 v) {
  const float l = std::sqrt(Dot(v, v));
  // The negated test catches NaN as well as zero, and a squared length that overflows to infinity
  // also gives the zero vector.
  if (!(l > 0.0f) || !std::isfinite(l)) return {0.0f, 0.0f, 0.0f};
  return {v.x / l, v.y / l, v.z / l};
}

}  // namespace glr
