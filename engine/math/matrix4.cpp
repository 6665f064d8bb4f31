/*
 * Builds and combines 4 x 4 matrices stored row by row, with the translation in elements 12 to 14.
 * Vectors are rows, so in a product the left matrix acts first. The rotation methods work on the
 * upper 3 x 3 part and leave the translation and fourth column alone, while SetRows, SetScale and
 * the builders based on them reset the whole matrix.
 */
#include "engine/math/matrix4.h"

#include <cmath>

#include "engine/math/vec3.h"

namespace {

// Rows of the 3 x 3 part as vectors.
Vec3 Row(const Matrix4& a, int r) { return Vec3(a.m[4 * r], a.m[4 * r + 1], a.m[4 * r + 2]); }
void SetRow(Matrix4& a, int r, const Vec3& v) {
  a.m[4 * r] = v.x;
  a.m[4 * r + 1] = v.y;
  a.m[4 * r + 2] = v.z;
}

}  // namespace

void Matrix4::CopyRotation(const Matrix4& b) {
  for (int r = 0; r < 3; ++r) SetRow(*this, r, Row(b, r));
}

// The product is gathered in a temporary, so out may be this matrix or b.
Matrix4& Matrix4::Multiply(Matrix4& out, const Matrix4& b) const {
  Matrix4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      t.m[4 * r + c] = m[4 * r] * b.m[c] + m[4 * r + 1] * b.m[4 + c] + m[4 * r + 2] * b.m[8 + c] +
                       m[4 * r + 3] * b.m[12 + c];
  out = t;
  return out;
}

// Sets this to this x b; the temporary lets b be this matrix too.
void Matrix4::MultiplyRotation(const Matrix4& b) {
  float t[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      t[3 * r + c] = m[4 * r] * b.m[c] + m[4 * r + 1] * b.m[4 + c] + m[4 * r + 2] * b.m[8 + c];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[4 * r + c] = t[3 * r + c];
}

void Matrix4::SetRows(const Vec3& x, const Vec3& y, const Vec3& z) {
  SetIdentity();
  SetRow(*this, 0, x);
  SetRow(*this, 1, y);
  SetRow(*this, 2, z);
}

void Matrix4::SetScale(float sx, float sy, float sz) {
  for (float& e : m) e = 0.0f;
  m[0] = sx;
  m[5] = sy;
  m[10] = sz;
  m[15] = 1.0f;
}

void Matrix4::SetEulerRotation(float x, float y, float z) { EulerMatrix(*this, x, y, z); }

// Gram-Schmidt: x keeps its direction, y loses its part along x, and z is rebuilt from both, so
// its old value does not matter. Rows (2, 0, 0) and (1, 1, 0) become (1, 0, 0) and (0, 1, 0). x
// must have unit length before the projection.
void Matrix4::Orthonormalise() {
  Vec3 x = Row(*this, 0);
  x.Normalize();
  Vec3 y = Row(*this, 1);
  y -= x * Dot(y, x);
  y.Normalize();
  Vec3 z;
  Cross(z, x, y);
  SetRow(*this, 0, x);
  SetRow(*this, 1, y);
  SetRow(*this, 2, z);
}

float Matrix4::Determinant3x3() const {
  return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
         m[2] * (m[4] * m[9] - m[5] * m[8]);
}

// Divides the adjugate by the determinant. The elements are replaced only after the whole result
// proves finite, so a failure leaves the matrix as it was.
bool Matrix4::Invert3x3() {
  const float det = Determinant3x3();
  if (det == 0.0f || !std::isfinite(det)) return false;
  const float k = 1.0f / det;
  const float inv[9] = {(m[5] * m[10] - m[6] * m[9]) * k,  //
                        (m[2] * m[9] - m[1] * m[10]) * k,  //
                        (m[1] * m[6] - m[2] * m[5]) * k,   //
                        (m[6] * m[8] - m[4] * m[10]) * k,  //
                        (m[0] * m[10] - m[2] * m[8]) * k,  //
                        (m[2] * m[4] - m[0] * m[6]) * k,   //
                        (m[4] * m[9] - m[5] * m[8]) * k,   //
                        (m[1] * m[8] - m[0] * m[9]) * k,   //
                        (m[0] * m[5] - m[1] * m[4]) * k};
  // A tiny determinant passes the first test but can still overflow the reciprocal or the
  // products.
  for (float e : inv)
    if (!std::isfinite(e)) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[4 * r + c] = inv[3 * r + c];
  return true;
}

// The translation is copied from b, not inverted; on failure the matrix stays a copy of b.
bool Matrix4::AssignInverseRotation(const Matrix4& b) {
  *this = b;
  return Invert3x3();
}

// For a pure rotation this is also the inverse.
void Matrix4::Transpose3x3() {
  auto swap = [this](int i, int j) {
    const float t = m[i];
    m[i] = m[j];
    m[j] = t;
  };
  swap(1, 4);
  swap(2, 8);
  swap(6, 9);
}

Matrix4& ScaleMatrix(Matrix4& out, float sx, float sy, float sz) {
  out.SetScale(sx, sy, sz);
  return out;
}

Matrix4& MakeTranslationXYZ(Matrix4& out, float x, float y, float z) {
  out.SetIdentity();
  out.m[12] = x;
  out.m[13] = y;
  out.m[14] = z;
  return out;
}

Matrix4& MakeTranslation(Matrix4& out, const Vec3& t) {
  return MakeTranslationXYZ(out, t.x, t.y, t.z);
}

// Angles are in radians, and the turns act about x, then y, then z. A z of 90 degrees makes the
// first row (0, 1, 0), taking the x axis to y.
Matrix4& EulerMatrix(Matrix4& out, float x, float y, float z) {
  const float sx = std::sin(x), cx = std::cos(x);
  const float sy = std::sin(y), cy = std::cos(y);
  const float sz = std::sin(z), cz = std::cos(z);
  out.SetRows(Vec3(cz * cy, sz * cy, -sy),  //
              Vec3(sy * sx * cz - sz * cx, sy * sx * sz + cz * cx, cy * sx),
              Vec3(sy * cx * cz + sz * sx, sy * cx * sz - cz * sx, cy * cx));
  return out;
}

Matrix4& InverseRotation(Matrix4& out, const Matrix4& b) {
  out.AssignInverseRotation(b);
  return out;
}

Matrix4& Transposed(Matrix4& out, const Matrix4& b) {
  out = b;
  out.Transpose3x3();
  return out;
}
