#pragma once

struct Vec3;

// Sixteen floats stored by rows. A point is a row vector on the left:
// p' = p x M. Rows 0-2 are the X, Y, Z axes, m[12..14] the translation, and
// m[3], m[7], m[11] are 0 and m[15] is 1 in every matrix the engine builds.
// A x B applies A first.
struct Matrix4 {
  float m[16];

  // Leaves the elements unset.
  Matrix4() = default;

  Matrix4& Copy(const Matrix4& b) {
    *this = b;
    return *this;
  }
  // Copies only the 3 x 3 part of b.
  void CopyRotation(const Matrix4& b);
  // out = this x b (full 4 x 4); out may be this or b. Returns out.
  Matrix4& Multiply(Matrix4& out, const Matrix4& b) const;
  // 3 x 3 part becomes (this 3 x 3) x (b 3 x 3); the rest is unchanged.
  void MultiplyRotation(const Matrix4& b);
  // Diagonal (sx, sy, sz, 1), every other element 0.
  void SetScale(float sx, float sy, float sz);
  void SetIdentity() { SetScale(1.0f, 1.0f, 1.0f); }
  // Axis rows x, y, z; translation 0, fourth column (0, 0, 0, 1).
  void SetRows(const Vec3& x, const Vec3& y, const Vec3& z);
  // this = EulerMatrix(x, y, z); the translation becomes 0.
  void SetEulerRotation(float x, float y, float z);
  // Gram-Schmidt on the rows, X kept in direction; Z = X x Y.
  void Orthonormalise();
  float Determinant3x3() const;
  // Replaces the 3 x 3 part by its inverse. A singular or non-finite part
  // leaves the matrix unchanged and returns false.
  bool Invert3x3();
  // this = b with its 3 x 3 part inverted (translation copied untransformed).
  // Returns false, with the 3 x 3 part left as b's, when b's is singular.
  bool AssignInverseRotation(const Matrix4& b);
  // Swaps m[1]/m[4], m[2]/m[8], m[6]/m[9].
  void Transpose3x3();
};

static_assert(sizeof(Matrix4) == 64, "Matrix4 is handed to the renderer by address");

// Each returns out.
Matrix4& ScaleMatrix(Matrix4& out, float sx, float sy, float sz);
Matrix4& MakeTranslationXYZ(Matrix4& out, float x, float y, float z);
Matrix4& MakeTranslation(Matrix4& out, const Vec3& t);
// Rotation from three angles in radians.
Matrix4& EulerMatrix(Matrix4& out, float x, float y, float z);
// out = b with its 3 x 3 part inverted (see Matrix4::AssignInverseRotation).
Matrix4& InverseRotation(Matrix4& out, const Matrix4& b);
// out = b with its 3 x 3 part transposed; translation and fourth column copied.
Matrix4& Transposed(Matrix4& out, const Matrix4& b);
