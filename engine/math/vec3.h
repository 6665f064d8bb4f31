#pragma once

struct Matrix4;

// Three floats: points, directions, colours (r, g, b) and Euler angles.
struct Vec3 {
  float x, y, z;

  // Leaves the components unset; arrays are built element by element.
  Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  // Sets the components and returns the vector itself.
  Vec3& Set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
    return *this;
  }
  void SetValues(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  void CopyFrom(const Vec3& b) { *this = b; }
  float X() const { return x; }

  Vec3 operator+(const Vec3& b) const { return Vec3(x + b.x, y + b.y, z + b.z); }
  Vec3 operator-(const Vec3& b) const { return Vec3(x - b.x, y - b.y, z - b.z); }
  Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vec3& operator+=(const Vec3& b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  Vec3& operator-=(const Vec3& b) {
    x -= b.x;
    y -= b.y;
    z -= b.z;
    return *this;
  }
  Vec3 Negated() const { return Vec3(-x, -y, -z); }

  // Guarded normalisation: a zero or NaN length, or a result whose length is
  // not in (0, 2], leaves (0, 0, 0).
  void Normalize();

  // p x M with translation (row vector on the left).
  Vec3 Transform(const Matrix4& m) const;
  void TransformInPlace(const Matrix4& m) { *this = Transform(m); }
};

static_assert(sizeof(Vec3) == 12, "Vec3 is handed to the renderer by address");

inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float LengthSq(const Vec3& v) { return Dot(v, v); }
float Length(const Vec3& v);

// out = a x b; out may alias a or b.
Vec3& Cross(Vec3& out, const Vec3& a, const Vec3& b);
// out = (b - a) x (c - a), not normalised.
Vec3& TriangleNormal(Vec3& out, const Vec3& a, const Vec3& b, const Vec3& c);
