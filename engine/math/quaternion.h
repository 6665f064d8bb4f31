#pragma once

struct Vec3;
struct Matrix4;

// Four floats, vector part first: x, y, z, then the scalar w.
struct Quaternion {
  float x, y, z, w;

  Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  void Set(float x_, float y_, float z_, float w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
  }
  // sqrt(x² + y² + z² + w²), or 1 when that is exactly 0.
  float Length() const;
  // dot(this, b) / (Length() * b.Length()).
  float CosAngle(const Quaternion& b) const;
  // In place: (-x, -y, -z, w) / n with n = x² + y² + z² + w² (1 when 0).
  void Invert();
  // In place: exponential of the pure quaternion (x, y, z).
  void Exp();
  // In place: log of this⁻¹ x b, as (axis * angle, 0).
  void LogDifference(const Quaternion& b);
  // In place: (axis * sin(angle/2), cos(angle/2)).
  void FromAxisAngle(const Vec3& axis, float angle);
};

static_assert(sizeof(Quaternion) == 16, "Quaternion keeps four packed floats");

// The quaternion product a x b.
Quaternion QuatMultiply(const Quaternion& a, const Quaternion& b);
// Spherical interpolation from a to b (short way), with spin extra half turns.
Quaternion& QuatSlerp(Quaternion& out, const Quaternion& a, const Quaternion& b, float t, int spin);
// slerp(slerp(q1, q2, t), slerp(s1, s2, t), 2t(1 - t)).
Quaternion& QuatSquad(Quaternion& out, const Quaternion& q1, const Quaternion& s1,
                      const Quaternion& s2, const Quaternion& q2, float t);
// Rotation matrix of q (translation 0); returns out.
Matrix4& QuatToMatrix(const Quaternion& q, Matrix4& out);
