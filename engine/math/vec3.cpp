/*
 * Holds the vector operations that need a square root, a matrix or a temporary.
 */
#include "engine/math/vec3.h"

#include <cmath>

#include "engine/math/matrix4.h"

float Length(const Vec3& v) { return std::sqrt(LengthSq(v)); }

void Vec3::Normalize() {
  const float l = Length(*this);
  if (l == 0.0f || std::isnan(l)) {
    SetValues(0.0f, 0.0f, 0.0f);
    return;
  }
  *this *= 1.0f / l;
  const float check = Length(*this);
  // The negated test also catches NaN: an infinite component is scaled by 1/inf = 0, and inf * 0
  // is NaN.
  if (!(check > 0.0f) || check > 2.0f) SetValues(0.0f, 0.0f, 0.0f);
}

Vec3 Vec3::Transform(const Matrix4& mat) const {
  const float* m = mat.m;
  return Vec3(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
              x * m[2] + y * m[6] + z * m[10] + m[14]);
}

Vec3& Cross(Vec3& out, const Vec3& a, const Vec3& b) {
  // Computed in full before out is written, since out may be a or b.
  const Vec3 r(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  out = r;
  return out;
}

Vec3& TriangleNormal(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& c) {
  return Cross(out, b - a, c - a);
}
