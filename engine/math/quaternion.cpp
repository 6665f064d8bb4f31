/*
 * Does rotation arithmetic on quaternions: product, inverse, exponential, logarithm, interpolation
 * and conversion to a matrix. LogDifference builds on Invert and QuatMultiply, and QuatSquad is
 * three QuatSlerp calls. Norms of exactly zero are replaced before dividing, so a zero quaternion
 * does not turn into NaN.
 */
#include "engine/math/quaternion.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/math/matrix4.h"
#include "engine/math/vec3.h"

namespace {

float NormSq(const Quaternion& q) { return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w; }

}  // namespace

float Quaternion::Length() const {
  const float l = std::sqrt(NormSq(*this));
  return l == 0.0f ? 1.0f : l;
}

float Quaternion::CosAngle(const Quaternion& b) const {
  const float dot = x * b.x + y * b.y + z * b.z + w * b.w;
  return dot / (Length() * b.Length());
}

void Quaternion::Invert() {
  float n = NormSq(*this);
  if (n == 0.0f) n = 1.0f;
  Set(-x / n, -y / n, -z / n, w / n);
}

void Quaternion::Exp() {
  const float l = std::sqrt(x * x + y * y + z * z);
  // sin(l)/l tends to 1 as l shrinks and would be 0/0 at l = 0.
  const float s = l <= 0.0001f ? 1.0f : std::sin(l) / l;
  x *= s;
  y *= s;
  z *= s;
  w = std::cos(l);
}

void Quaternion::LogDifference(const Quaternion& b) {
  Quaternion inv = *this;
  inv.Invert();
  const Quaternion p = QuatMultiply(inv, b);
  const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  const float angle = p.w == 0.0f ? 6.2831855f : std::atan2(len, p.w);
  const float s = len == 0.0f ? angle : angle / len;
  Set(p.x * s, p.y * s, p.z * s, 0.0f);
}

void Quaternion::FromAxisAngle(const Vec3& axis, float angle) {
  const float s = std::sin(angle * 0.5f);
  Set(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

// QuatToMatrix(a x b) equals the matrix of b times that of a: b's rotation applies first, the
// reverse of Matrix4's order.
Quaternion QuatMultiply(const Quaternion& a, const Quaternion& b) {
  return Quaternion(
      a.w * b.x + b.w * a.x + a.y * b.z - a.z * b.y, a.w * b.y + b.w * a.y + a.z * b.x - a.x * b.z,
      a.w * b.z + b.w * a.z + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

Quaternion& QuatSlerp(Quaternion& out, const Quaternion& a, const Quaternion& b, float t,
                      int spin) {
  float c = a.CosAngle(b);
  float sign = 1.0f;
  if (c < 0.0f) {
    c = -c;
    sign = -1.0f;
  }
  float wa, wb;
  // Near-equal inputs would divide by a vanishing sin(omega), so they blend linearly and spin is
  // ignored. A cosine rounded above 1 also lands here and never reaches acos.
  if (1.0f - c < FLT_EPSILON) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float omega = std::acos(c);
    const float phi = omega + static_cast<float>(spin) * std::numbers::pi_v<float>;
    const float so = std::sin(omega);
    wa = std::sin(omega - t * phi) / so;
    wb = std::sin(t * phi) / so;
  }
  wb *= sign;
  out = Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                   wa * a.w + wb * b.w);
  return out;
}

Quaternion& QuatSquad(Quaternion& out, const Quaternion& q1, const Quaternion& s1,
                      const Quaternion& s2, const Quaternion& q2, float t) {
  Quaternion outer, inner;
  QuatSlerp(outer, q1, q2, t, 0);
  QuatSlerp(inner, s1, s2, t, 0);
  // The weight is 0 at t = 0 and t = 1, so the curve meets q1 and q2 there; s1 and s2 pull hardest
  // at t = 0.5, with weight 0.5.
  return QuatSlerp(out, outer, inner, 2.0f * t * (1.0f - t), 0);
}

Matrix4& QuatToMatrix(const Quaternion& q, Matrix4& out) {
  const float n = NormSq(q);
  // Dividing by n lets q have any length: (0, 0, 1, 1) has n = 2, s = 1 and gives X row (0, 1, 0),
  // a quarter turn about Z. A zero q gives the identity.
  const float s = n == 0.0f ? 1.0f : 2.0f / n;
  const float xs = q.x * s, ys = q.y * s, zs = q.z * s;
  const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
  const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
  const float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
  out.SetRows(Vec3(1.0f - yy - zz, xy + wz, xz - wy),  //
              Vec3(xy - wz, 1.0f - xx - zz, yz + wx),  //
              Vec3(xz + wy, yz - wx, 1.0f - xx - yy));
  return out;
}
